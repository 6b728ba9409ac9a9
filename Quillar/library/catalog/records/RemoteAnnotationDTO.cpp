#include "Quillar/library/catalog/records/RemoteAnnotationDTO.h"

namespace quillar {

using RemoteAnnotationColor = RemoteAnnotationDTO::Color;
using RemoteAnnotationPosition = RemoteAnnotationDTO::Position;
QUILLAR_RECORD_EQUALITY_AND_HASH(RemoteAnnotationColor)
QUILLAR_RECORD_EQUALITY_AND_HASH(RemoteAnnotationPosition)
QUILLAR_RECORD_EQUALITY_AND_HASH(RemoteAnnotationDTO)

}  // namespace quillar

