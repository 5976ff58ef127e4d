#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace platform {

// The outcome of a platform operation that can fail: success, or a failure with
// a reason a person can read.
class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    static Status failure(QString reason) { return Status(std::move(reason)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& reason() const { return reason_; }

private:
    Status() = default;
    explicit Status(QString reason) : failed_(true), reason_(std::move(reason)) {}

    bool failed_ = false;
    QString reason_;
};

// The outcome of a platform query that can fail: its value, or the failure with its
// reason.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // failure is a failed Status.
    Result(Status failure) : failure_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString& reason() const { return failure_.reason(); }

    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
    Status failure_ = Status::success();
};

}  // namespace platform
