#include "Quillar/zozudu/annotations/ZozuduAnnotationWrite.h"

#include "Quillar/zozudu/ZozuduAnnotationAPI.h"

namespace quillar {

namespace {

std::string trimmed(const std::string& text) {
    const char* space = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::optional<ZozuduAnnotationWrite> ZozuduAnnotationWrite::fromRemote(const RemoteAnnotationDTO& remote) {
    const std::string parent = remote.documentID ? trimmed(*remote.documentID) : std::string();
    if (parent.empty()) return std::nullopt;
    ZozuduAnnotationWrite write;
    write.parentItem = parent;
    write.annotationType = ZozuduAnnotationAPI::zozuduAnnotationType(remote.type);
    const bool isNote = write.annotationType == "note";
    const bool isText = write.annotationType == "text";
    const auto positions = isNote ? ZozuduAnnotationAPI::pointRects(remote.positions) : remote.positions;
    if (!positions.empty()) write.annotationPageLabel = std::to_string(positions.front().page);
    if (isNote || isText) {
        write.annotationComment = remote.text;
    } else {
        write.annotationText = remote.text;
        write.annotationComment = remote.comment;
    }
    write.annotationColor = ZozuduAnnotationAPI::hexColor(remote.color);
    write.annotationPosition =
        isText ? ZozuduAnnotationAPI::positionJSON(positions, remote.fontSize.value_or(14), remote.rotation.value_or(0))
               : ZozuduAnnotationAPI::positionJSON(positions);
    return write;
}

}  // namespace quillar
