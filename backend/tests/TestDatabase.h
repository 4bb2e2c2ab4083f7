#pragma once
// Direct access to the backend's database, for preparing and checking rows behind the gateway's back.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <optional>
#include <string>
#include <vector>

namespace duovella::testing {

// One libpq connection; queries take text parameters and return text cells (nullopt for NULL).
class TestDatabase {
 public:
  using Row = std::vector<std::optional<std::string>>;

  explicit TestDatabase(const std::string& connectionString) : connection_(PQconnectdb(connectionString.c_str())) {
    ok_ = PQstatus(connection_) == CONNECTION_OK;
    if (ok_) exec("SET TimeZone TO 'UTC'");
  }
  ~TestDatabase() { PQfinish(connection_); }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  bool ok() const { return ok_; }
  std::string lastError() const { return error_; }

  // The rows of `sql`; an empty list and lastError() set when it fails.
  std::vector<Row> query(const std::string& sql, const std::vector<std::string>& parameters = {}) {
    std::vector<const char*> values;
    for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
    PGresult* result = PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                    nullptr, nullptr, 0);
    std::vector<Row> rows;
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      error_ = PQresultErrorMessage(result);
      ADD_FAILURE() << "query failed: " << sql << "\n" << error_;
    } else {
      error_.clear();
      for (int r = 0; r < PQntuples(result); ++r) {
        Row row;
        for (int c = 0; c < PQnfields(result); ++c) {
          row.push_back(PQgetisnull(result, r, c) ? std::nullopt
                                                  : std::optional<std::string>(PQgetvalue(result, r, c)));
        }
        rows.push_back(std::move(row));
      }
    }
    PQclear(result);
    return rows;
  }

  void exec(const std::string& sql, const std::vector<std::string>& parameters = {}) { query(sql, parameters); }

  // The first cell of the first row, or "" when there is none.
  std::string scalar(const std::string& sql, const std::vector<std::string>& parameters = {}) {
    const std::vector<Row> rows = query(sql, parameters);
    if (rows.empty() || rows[0].empty() || !rows[0][0]) return "";
    return *rows[0][0];
  }

  // Runs several statements at once; true when all of them succeeded.
  bool runScript(const std::string& sql) {
    PGresult* result = PQexec(connection_, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    error_ = ok ? "" : PQresultErrorMessage(result);
    PQclear(result);
    return ok;
  }

  // Runs one statement that may fail; its error's primary message, or "" when it succeeded.
  std::string attempt(const std::string& sql, const std::vector<std::string>& parameters = {}) {
    std::vector<const char*> values;
    for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
    PGresult* result = PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                    nullptr, nullptr, 0);
    std::string message;
    if (PQresultStatus(result) == PGRES_FATAL_ERROR) {
      const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
      message = primary ? primary : "?";
    }
    PQclear(result);
    return message;
  }

  // Runs SQL that is expected to fail and returns its SQLSTATE ("" if it did not fail).
  std::string failureState(const std::string& sql) {
    PGresult* result = PQexec(connection_, sql.c_str());
    std::string state;
    if (PQresultStatus(result) == PGRES_FATAL_ERROR) {
      const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
      state = code ? code : "?";
    }
    PQclear(result);
    return state;
  }

 private:
  PGconn* connection_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace duovella::testing
