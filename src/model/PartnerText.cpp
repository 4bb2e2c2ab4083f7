#include "model/PartnerText.h"

#include <QTextBoundaryFinder>

namespace duovella::PartnerText {

namespace {

constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';

// LRE, RLE, PDF, LRO, RLO and LRI, RLI, FSI, PDI: the controls that open or close a directional
// state. The marks LRM, RLM and ALM open nothing and stay.
bool isBidiControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

bool isRightToLeft(char32_t c) {
  switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
      return true;
    default:
      return false;
  }
}

void appendCodePoint(QString& out, char32_t c) {
  if (QChar::requiresSurrogates(c)) {
    out.append(QChar(QChar::highSurrogate(c)));
    out.append(QChar(QChar::lowSurrogate(c)));
  } else {
    out.append(QChar(char16_t(c)));
  }
}

// Walks `text` by code point; an unpaired surrogate counts as one.
template <typename Visit>
void forEachCodePoint(const QString& text, Visit visit) {
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size;) {
    const char16_t unit = text[i].unicode();
    char32_t c = unit;
    qsizetype length = 1;
    if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
      c = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
      length = 2;
    }
    if (!visit(c)) return;
    i += length;
  }
}

}  // namespace

QString bounded(const QString& text, qsizetype maxCharacters) {
  if (maxCharacters <= 0) return QString();
  QString out;
  // Kept code points, one more than allowed so the cut can see what follows it.
  qsizetype kept = 0;
  qsizetype cutAt = -1;
  int marks = 0;
  forEachCodePoint(text, [&](char32_t c) {
    if (isBidiControl(c)) return true;
    if (QChar::isMark(c)) {
      if (marks >= kMaxCombiningMarks) return true;
      ++marks;
    } else {
      marks = 0;
    }
    if (kept == maxCharacters) cutAt = out.size();
    appendCodePoint(out, c);
    ++kept;
    return kept <= maxCharacters;
  });
  if (cutAt < 0) return out;

  // Cut before the character that the last allowed code point belongs to, unless it ends there.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, out);
  finder.setPosition(cutAt);
  qsizetype end = cutAt;
  if (!finder.isAtBoundary()) {
    const qsizetype previous = finder.toPreviousBoundary();
    // One character longer than the whole limit is cut between its code points.
    if (previous > 0) end = previous;
  }
  out.truncate(end);
  return out;
}

QString isolated(const QString& text) {
  QString clean;
  clean.reserve(text.size());
  bool rightToLeft = false;
  forEachCodePoint(text, [&](char32_t c) {
    if (isBidiControl(c)) return true;
    rightToLeft = rightToLeft || isRightToLeft(c);
    appendCodePoint(clean, c);
    return true;
  });
  if (!rightToLeft) return clean;
  return QChar(kFirstStrongIsolate) + clean + QChar(kPopDirectionalIsolate);
}

}  // namespace duovella::PartnerText
