#include "ui/kit/TextStyles.h"

#include "ui/kit/UiFonts.h"

namespace duovella {

QString TextStyles::roundedFamily() { return UiFonts::roundedFamily(); }

}  // namespace duovella
