#include "Quillar/library/catalog/RemoteFile.h"

namespace quillar {

QUILLAR_RECORD_EQUALITY_AND_HASH(RemoteFile)

}  // namespace quillar
