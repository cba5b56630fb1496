#pragma once

#include <sys/resource.h>

// A file-size limit on this process while alive (RLIMIT_FSIZE, as `ulimit -f` sets it): a write
// past it fails with EFBIG, the process having started as the program does (SIGXFSZ ignored).
// Only the soft limit moves, so the old one can come back.
class LimiteDimensioneFile {
public:
    explicit LimiteDimensioneFile(rlim_t byte)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_prima);
        rlimit nuovo = m_prima;
        nuovo.rlim_cur = byte;
        ::setrlimit(RLIMIT_FSIZE, &nuovo);
    }
    ~LimiteDimensioneFile() { ::setrlimit(RLIMIT_FSIZE, &m_prima); }
    LimiteDimensioneFile(const LimiteDimensioneFile &) = delete;
    LimiteDimensioneFile &operator=(const LimiteDimensioneFile &) = delete;

private:
    rlimit m_prima{};
};
