#pragma once
// The fonts of the screens: one rounded Latin face with the Chinese and colour-emoji faces behind
// it, set as the application font so every text finds its glyphs, and drawn by the font engine on
// every renderer.

#include <QString>
#include <QStringList>

namespace duovella::UiFonts {

// The rounded design of the system font.
QString roundedFamily();
// The rounded family installed for `weight`: Light and Medium are families of their own, Regular
// and Bold share the plain family; semibold and heavier take Bold, the heaviest rounded face there is.
QString roundedFamilyFor(int weight);
// The faces of the mascot's mouths: a rounded bold "ω", and the heaviest arc there is for "︵".
QString smileMouthFamily();
QString frownMouthFamily();
// Tried in this order for every text.
QStringList families();
// The colour-emoji face among them.
QString emojiFamily();
// Sets the application font and the text rendering; call once after the QGuiApplication exists,
// before the first window.
void install();

}  // namespace duovella::UiFonts
