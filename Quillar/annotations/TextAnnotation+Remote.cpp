// Annotations taken from the remote library: one mapping from a remote record to a local annotation, used wherever
// the model takes a remote version.
#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/foundation/account/ProfileDirectory.h"
#include "Quillar/library/catalog/records/RemoteAnnotationDTO.h"
#include "Quillar/zozudu/ZozuduAnnotationAPI.h"

namespace quillar {

namespace {

// A remote time further ahead than this comes from a wrong remote clock and is replaced by the local time.
constexpr auto remoteClockSlack = std::chrono::seconds(300);
constexpr TextAnnotationRGBColor defaultRemoteColor{255, 230, 0};

}  // namespace

TextAnnotation TextAnnotation::fromRemote(const RemoteAnnotationDTO& record, std::string localId,
                                          const ProfileDirectory* profiles, std::optional<TimePoint> now) {
    TextAnnotation annotation;
    annotation.id = std::move(localId);
    annotation.serverAnnotationKey = record.id;
    for (const auto& position : record.positions)
        annotation.positions.push_back({position.topLeft, position.bottomRight, position.page});
    annotation.kind = ZozuduAnnotationAPI::kindForRemoteType(record.type, record.positions);
    if (profiles) annotation.authorDisplayName = profiles->displayName(record.profileID);
    annotation.authorProfileId = record.profileID;

    const TimePoint current = now ? *now : Clock::shared().now();
    const auto limited = [current](TimePoint t) { return t - current > remoteClockSlack ? current : t; };
    annotation.lastModified = limited(record.lastModified.value_or(current));
    annotation.createdAt = limited(record.created ? *record.created : record.lastModified.value_or(current));

    annotation.color = record.color ? TextAnnotationRGBColor{record.color->r, record.color->g, record.color->b}
                                    : defaultRemoteColor;
    annotation.text = record.text;
    annotation.comment = record.comment;
    annotation.fontSize = record.fontSize;
    annotation.rotation = record.rotation;
    annotation.pendingOp = AnnotationPendingOp::none;
    annotation.ackedRemoteModified = record.lastModified;  // as received, so later pulls compare like with like
    return annotation;
}

}  // namespace quillar
