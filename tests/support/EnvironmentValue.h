#pragma once
// Scoped changes to the process environment for tests.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace duovella::testing {

// Holds an environment variable's value from before it was made and puts that back when it ends,
// set or unset as it was, also when a test returns early.
class EnvironmentValue {
 public:
  // Keeps the value as it is; whatever the code under test sets is undone at the end.
  explicit EnvironmentValue(const char* name)
      : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {}
  // Sets the value while it lives.
  EnvironmentValue(const char* name, const QString& value) : EnvironmentValue(name) { set(value); }
  ~EnvironmentValue() {
    if (wasSet_)
      qputenv(name_, previous_);
    else
      qunsetenv(name_);
  }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

  void set(const QString& value) const { qputenv(name_, value.toUtf8()); }

 private:
  const char* name_;
  bool wasSet_;
  QByteArray previous_;
};

}  // namespace duovella::testing
