#pragma once
// The JSON forms of Zozudu annotation items. Decoding is lenient member by member: a missing key or parent is
// empty, a missing version 0, a type that is no known text (or no text) unknown; the position is read as a JSON
// text, else as a nested object, else left absent. Any other member of the wrong JSON type fails the decode
// (ZozuduDecodeFailure).
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/zozudu/annotations/ZozuduAnnotationPatch.h"
#include "Quillar/zozudu/annotations/ZozuduAnnotationResponse.h"
#include "Quillar/zozudu/annotations/ZozuduAnnotationWrite.h"

namespace quillar {

ZozuduAnnotation decodeZozuduAnnotation(std::string_view body);
ZozuduAnnotationResponse decodeZozuduAnnotationResponse(std::string_view body);
std::vector<ZozuduAnnotationResponse> decodeZozuduAnnotationResponses(std::string_view body);

// A JSON array of the writes; members in field order, optional ones only when present.
std::string encodeZozuduAnnotationWrites(const std::vector<ZozuduAnnotationWrite>& writes);
std::string encodeZozuduAnnotationPatch(const ZozuduAnnotationPatch& patch);

}  // namespace quillar
