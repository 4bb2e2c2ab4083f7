#pragma once
// Text that the partner's phone or the backend supplies (names, notes, city names), made safe to
// show: bounded in length, without the bidi controls that could reverse the app's own text, with
// runs of combining marks capped, and isolated when it is set into one of the app's sentences.

#include <QString>

namespace duovella::PartnerText {

// The longest texts the backend's table takes, in code points as it counts them.
inline constexpr qsizetype kMaxNameCharacters = 100;
inline constexpr qsizetype kMaxNoteCharacters = 500;
inline constexpr qsizetype kMaxTokenCharacters = 500;
inline constexpr qsizetype kMaxDeviceIdCharacters = 64;
// Combining marks kept on one base character: more than any script stacks (two in Vietnamese and
// Arabic, about four in Hebrew with cantillation or in Tibetan), far fewer than the hundred that
// draw a glyph tall enough to cover the screen.
inline constexpr int kMaxCombiningMarks = 8;

// Without explicit bidi controls (embeddings, overrides, isolates and their terminators), without
// combining marks beyond kMaxCombiningMarks on one base character, and cut to at most
// `maxCharacters` code points at a character boundary.
QString bounded(const QString& text, qsizetype maxCharacters);

// Ready to be set inside one of the app's sentences: bidi controls dropped and, when it holds
// right-to-left text, wrapped in FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE, so that its
// direction decides neither its neighbours' order nor the sentence's own direction.
QString isolated(const QString& text);

}  // namespace duovella::PartnerText
