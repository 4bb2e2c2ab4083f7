/*
 * Forwards QML's weight lookups to UiFonts, which holds the weight mapping.
 */
#include "ui/kit/TextStyles.h"

#include "ui/kit/UiFonts.h"

namespace duovella {

QString TextStyles::family(int weight) { return UiFonts::roundedFamilyFor(weight); }

}  // namespace duovella
