#pragma once

// The one place that reaches the client library: only units of this folder include it.
#include <firebird/Interface.h>

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcFb)

namespace fb {

class Error;

namespace api {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Builds the exception for a failed status vector.
Error toError(Firebird::IStatus* status);

// A status for a sequence of calls; check() turns a failure into fb::Error and clears the status,
// so the object can serve the next call.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &m_wrapper; }
    bool failed() const { return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void check();
    // For destructors: logs a failure with its message and clears it.
    void logFailure(const char* what) noexcept;

private:
    Firebird::CheckStatusWrapper m_wrapper;
};

// A parameter block under construction (DPB, TPB, SPB), disposed with the object.
class ParameterBlock {
public:
    explicit ParameterBlock(unsigned kind, unsigned char tag = 0);
    ~ParameterBlock();
    ParameterBlock(const ParameterBlock&) = delete;
    ParameterBlock& operator=(const ParameterBlock&) = delete;

    void tag(unsigned char tag);
    void integer(unsigned char tag, int value);
    void byte(unsigned char tag, unsigned char value);
    void string(unsigned char tag, const QString& value); // written as UTF-8
    unsigned length();
    const unsigned char* buffer();

private:
    Status m_status;
    Firebird::IXpbBuilder* m_builder;
};

// An interface pointer released with the object.
template <typename T>
class Ref {
public:
    explicit Ref(T* p = nullptr) : m_p(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    void reset(T* p = nullptr) { if (m_p) m_p->release(); m_p = p; }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p;
};

} // namespace api
} // namespace fb
