/*
 * Owns one file descriptor: a move hands it over and leaves -1 behind, and the last owner closes
 * it.
 */
#pragma once

#include <unistd.h>
#include <utility>

// An open file descriptor, closed with the object.
class Descrittore {
public:
    Descrittore() = default;
    explicit Descrittore(int fd)
        : m_fd(fd)
    {
    }
    ~Descrittore()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descrittore(Descrittore &&altro) noexcept
        : m_fd(std::exchange(altro.m_fd, -1))
    {
    }
    Descrittore &operator=(Descrittore &&altro) noexcept
    {
        if (this != &altro) {
            // The held descriptor moves into a local that closes it when this block ends.
            Descrittore via(std::move(*this));
            m_fd = std::exchange(altro.m_fd, -1);
        }
        return *this;
    }

    int fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
