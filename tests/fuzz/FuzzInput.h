#pragma once
// Turns fuzzer bytes into text the way outside input reaches the app: mostly UTF-8, sometimes raw
// UTF-16 so that lone surrogates and odd code units get through too.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace duovella::fuzz {

inline QString textFrom(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  if (data[0] == 0xFF) {
    // The first byte selects the UTF-16 reading and is dropped.
    const size_t units = (size - 1) / 2;
    QString text(qsizetype(units), Qt::Uninitialized);
    for (size_t i = 0; i < units; ++i) {
      text[qsizetype(i)] = QChar(char16_t(data[1 + 2 * i] | (data[2 + 2 * i] << 8)));
    }
    return text;
  }
  return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Fails the run with a crash that libFuzzer records.
inline void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace duovella::fuzz
