/*
 * Turns gestures into the note text that is sent and reads received notes back into a gesture and
 * the text to show. Writing and reading build the tag through tagOf from rawValue, so a changed
 * raw value also changes which received notes are recognised. Reading goes from the most to the
 * least certain sign: a gesture tag, then the poke tag, then words in the text, then hug.
 */
#include "model/QuickCareAction.h"

#include "model/TextParsing.h"

namespace duovella {

namespace {

QString tagOf(QuickCareAction action) { return u'[' + action.rawValue() + u']'; }

}  // namespace

QList<QuickCareAction> QuickCareAction::allCases() { return {hug, water, charge, goodnight}; }

QString QuickCareAction::rawValue() const {
  switch (value_) {
    case Value::hug:
      return QStringLiteral("hug");
    case Value::water:
      return QStringLiteral("water");
    case Value::charge:
      return QStringLiteral("charge");
    case Value::goodnight:
      return QStringLiteral("goodnight");
  }
  // Reached only when value_ holds a number outside the enum, for example after a cast.
  return QStringLiteral("hug");
}

// The comparison is exact, so "Hug" or " hug" gives no gesture.
std::optional<QuickCareAction> QuickCareAction::fromRawValue(const QString& raw) {
  for (QuickCareAction action : allCases()) {
    if (action.rawValue() == raw) return action;
  }
  return std::nullopt;
}

QString QuickCareAction::cloudNote() const { return tagOf(*this) + plainNote(); }

QString QuickCareAction::plainNote() const {
  switch (value_) {
    case Value::hug:
      return QStringLiteral("☁️ 给你一个大大的抱抱");
    case Value::water:
      return QStringLiteral("🧋 记得喝口水");
    case Value::charge:
      return QStringLiteral("⚡️ 记得给手机充个电");
    case Value::goodnight:
      return QStringLiteral("🌙 晚安，早点睡");
  }
  return {};
}

QString QuickCareAction::pokeNote() { return QStringLiteral("[poke]💞 戳了戳你的小脸蛋"); }

// Removes one tag at most, and only at the start: "[water][hug]x" becomes "[hug]x".
QString QuickCareAction::stripTag(const QString& note) {
  for (QuickCareAction action : allCases()) {
    const QString tag = tagOf(action);
    if (text::startsWithWholeCharacters(note, tag)) return note.mid(tag.size());
  }
  return note;
}

QuickCareAction::ParsedNote QuickCareAction::parseFromCloudNote(const std::optional<QString>& note) {
  // An absent or empty note still gets a text to show, whereas a bare "[hug]" yields an empty one.
  if (!note || note->isEmpty()) return {hug, hug.plainNote()};
  for (QuickCareAction action : allCases()) {
    const QString tag = tagOf(action);
    if (text::startsWithWholeCharacters(*note, tag)) return {action, note->mid(tag.size())};
  }
  const QString pokeTag = QStringLiteral("[poke]");
  // A poke has no enum value of its own, so it is reported as hug and only its text tells the two
  // apart.
  if (text::startsWithWholeCharacters(*note, pokeTag)) return {hug, note->mid(pokeTag.size())};
  // Untagged notes from older versions: guess the gesture from its words.
  if (note->contains(QStringLiteral("喝水")) || note->contains(QStringLiteral("温水"))) return {water, *note};
  // The order of these tests decides for notes with several of the words: one with both 充电 and 晚安
  // becomes charge. The text is returned whole, since there was no tag to cut.
  if (note->contains(QStringLiteral("充电"))) return {charge, *note};
  if (note->contains(QStringLiteral("晚安")) || note->contains(QStringLiteral("睡觉"))) return {goodnight, *note};
  return {hug, *note};
}

DynamicColor QuickCareAction::pillBackground() const {
  switch (value_) {
    case Value::hug:
      return {{0.99, 0.89, 0.94, 1}, {0.44, 0.18, 0.30, 0.55}};
    case Value::water:
      return {{0.87, 0.95, 1.00, 1}, {0.14, 0.30, 0.46, 0.55}};
    case Value::charge:
      return {{0.86, 0.98, 0.90, 1}, {0.14, 0.36, 0.26, 0.55}};
    case Value::goodnight:
      return {{0.92, 0.90, 1.00, 1}, {0.26, 0.20, 0.48, 0.55}};
  }
  return {};
}

DynamicColor QuickCareAction::pillForeground() const {
  switch (value_) {
    case Value::hug:
      return {{0.76, 0.16, 0.42, 1}, {0.99, 0.72, 0.84, 1}};
    case Value::water:
      return {{0.05, 0.44, 0.68, 1}, {0.64, 0.86, 1.00, 1}};
    case Value::charge:
      return {{0.10, 0.52, 0.28, 1}, {0.62, 0.94, 0.76, 1}};
    case Value::goodnight:
      return {{0.42, 0.20, 0.78, 1}, {0.80, 0.74, 1.00, 1}};
  }
  return {};
}

}  // namespace duovella
