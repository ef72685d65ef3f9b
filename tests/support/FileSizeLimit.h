#pragma once

#include <csignal>

#include <sys/resource.h>

// While it lives, no file of the process grows beyond the given size: a write beyond fails (EFBIG)
// as one on a full disk does, without a disk to fill.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{bytes, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};
