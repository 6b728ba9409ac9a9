// What the bake asks of the soft-dark state: the blank test of a drawn page.
#include "Quillar/reader/softdark/bake/SoftDarkTransform.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

static_assert(SoftDarkPDF::paperLevel == SoftDarkTransform::paperLevel &&
              SoftDarkPDF::inkLevel == SoftDarkTransform::inkLevel);

bool SoftDarkPDF::isBitmapBlank(const SoftDarkBitmapView& bitmap) { return SoftDarkTransform::isBlank(bitmap); }

}  // namespace quillar
