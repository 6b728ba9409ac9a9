#pragma once
// The request layer for annotations kept in a Zozudu library (children of a PDF attachment item) and the
// translation between them and the system's remote records: which local kind a remote type names, how positions,
// colours and dates look on each side. Requests go through the shared transport; the conversions are pure.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationKind.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/library/catalog/records/RemoteAnnotationDTO.h"
#include "Quillar/zozudu/annotations/ZozuduAnnotationPatch.h"
#include "Quillar/zozudu/annotations/ZozuduAnnotationResponse.h"
#include "Quillar/zozudu/annotations/ZozuduAnnotationWrite.h"

namespace quillar {

class ZozuduTransport;

class ZozuduAnnotationAPI {
public:
    ZozuduAnnotationAPI() = default;
    explicit ZozuduAnnotationAPI(std::shared_ptr<const ZozuduTransport> transport) : transport_(std::move(transport)) {}
    const std::shared_ptr<const ZozuduTransport>& transport() const { return transport_; }

    // ---- requests (library of `groupID` when not empty, else the user's); each throws ZozuduAPIError
    // Every annotation child of the attachment, all pages, in listing order.
    std::vector<ZozuduAnnotationResponse> fetchListedAnnotations(const std::string& userID,
                                                                 const std::string& attachmentKey,
                                                                 const std::optional<std::string>& groupID,
                                                                 std::stop_token stop = {}) const;
    std::vector<ZozuduAnnotation> fetchAnnotations(const std::string& userID, const std::string& attachmentKey,
                                                   const std::optional<std::string>& groupID,
                                                   std::stop_token stop = {}) const;
    ZozuduAnnotation fetchAnnotation(const std::string& userID, const std::string& key,
                                     const std::optional<std::string>& groupID, std::stop_token stop = {}) const;
    // POSTs the one write and reads the created annotation back. A refused write is logged ("annotation create
    // refused (<type>)", the code and the message cut at 200) and thrown as httpError with its code; an answer
    // without success "0" is httpError 200 "No successful annotation in response".
    ZozuduAnnotation createAnnotation(const std::string& userID, const ZozuduAnnotationWrite& write,
                                      const std::optional<std::string>& groupID, std::stop_token stop = {}) const;
    // Without `expectedVersion`: reads the version, PATCHes under it, reads the result back; a 412 on the PATCH or
    // the read back repeats that once. With it: PATCHes under that version without reading first and throws a 412
    // as it comes, then reads the result back.
    ZozuduAnnotation patchAnnotation(const std::string& userID, const std::string& key,
                                     const ZozuduAnnotationPatch& patch, const std::optional<std::string>& groupID,
                                     std::optional<std::int64_t> expectedVersion = std::nullopt,
                                     std::stop_token stop = {}) const;
    // Reads the version and DELETEs under it; an annotation already gone (404 at either step) counts as deleted.
    void deleteAnnotation(const std::string& userID, const std::string& key, const std::optional<std::string>& groupID,
                          std::stop_token stop = {}) const;

    // ---- conversions
    // [min x, min y, max x, max y] of the two corners, each rounded to 3 decimals (halves away from zero).
    static std::array<double, 4> rectNumbers(const RemoteAnnotationDTO::Position& position);
    // The annotationPosition text of a mark: pageIndex one less than the smallest page (not below 0), the rects of
    // every position, and the font size and rotation when given.
    static std::string positionJSON(const std::vector<RemoteAnnotationDTO::Position>& positions,
                                    std::optional<double> fontSize = std::nullopt,
                                    std::optional<double> rotation = std::nullopt);
    // "#rrggbb" in lower case, each component clamped to 0...255; none for none.
    static std::optional<std::string> hexColor(const std::optional<RemoteAnnotationDTO::Color>& color);
    // The colour of "#rrggbb" ("#" trimmed from both ends, then exactly six hexadecimal digits); none otherwise.
    static std::optional<RemoteAnnotationDTO::Color> parseHexColor(const std::optional<std::string>& text);
    // The annotationType text for a record's type: "note" for note and sticky_note; underline, text, ink and image
    // as themselves; "highlight" for anything else.
    static std::string zozuduAnnotationType(const std::optional<std::string>& type);
    // The record of a Zozudu annotation; none for ink and unknown types and for a position without rectangles.
    static std::optional<RemoteAnnotationDTO> remoteRecord(const ZozuduAnnotation& annotation);
    // The same for a listed row, which also names who created it (`profileID`).
    static std::optional<RemoteAnnotationDTO> remoteRecord(const ZozuduAnnotationResponse& row);

    // The side of the box that stands for a point-sized rectangle.
    static constexpr double pointBoxSide = 22;

    // The type lower-cased: "underline", "note" or "sticky_note", "text", "image", "highlight" name their kinds; any
    // other type, or none, is a sticky note when every position is at most 1 point wide and high (also for no
    // positions), else a highlight.
    static AnnotationKind kindForRemoteType(const std::optional<std::string>& type,
                                            const std::vector<RemoteAnnotationDTO::Position>& positions);
    // The positions as sent: one narrower than 1 point in either direction becomes a 22 by 22 point box around its
    // centre; the others stay as they are; the page travels with each.
    static std::vector<RemoteAnnotationDTO::Position> pointRects(const std::vector<AnnotationPosition>& positions);
    static std::vector<RemoteAnnotationDTO::Position> pointRects(
        const std::vector<RemoteAnnotationDTO::Position>& positions);

private:
    const ZozuduTransport& requireTransport() const;

    std::shared_ptr<const ZozuduTransport> transport_;
};

// The date of an ISO 8601 internet date-time text; none for none, empty or unreadable text.
std::optional<TimePoint> zozuduAnnotationDate(const std::optional<std::string>& text);

}  // namespace quillar
