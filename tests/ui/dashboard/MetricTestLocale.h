#pragma once
// A test fixture that formats numbers the English (United States) way while it runs, so that
// step counts read "6,420", and gives the system locale back afterwards.

#include <gtest/gtest.h>

#include <QLocale>

namespace duovella::testing {

class EnglishLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override { QLocale::setDefault(previous_); }

 private:
  QLocale previous_;
};

}  // namespace duovella::testing
