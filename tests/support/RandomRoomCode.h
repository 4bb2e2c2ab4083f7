#pragma once
// A fresh room code for a test run against the shared local backend (never the demo room).

#include <QRandomGenerator>
#include <QString>

#include "model/CoupleProfileStore.h"

namespace duovella::testing {

inline QString randomRoomCode() {
  const QString alphabet = CoupleProfileStore::kRoomCodeAlphabet;
  QString code;
  for (int i = 0; i < 6; ++i) code += alphabet[int(QRandomGenerator::system()->bounded(alphabet.size()))];
  return code == CoupleProfileStore::kDemoRoomCode ? randomRoomCode() : code;
}

}  // namespace duovella::testing
