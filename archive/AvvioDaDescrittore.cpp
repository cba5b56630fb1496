#include "AvvioDaDescrittore.h"

#include "shared/Descrittore.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

bool AvviaDaDescrittore(int fd, const QByteArray &nome)
{
    int tubo[2];
    // Told by the grandchild when its start fails; closed by a start that succeeds.
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        return false;
    Descrittore lettura(tubo[0]);
    Descrittore scrittura(tubo[1]);
    const pid_t figlio = ::fork();
    if (figlio < 0)
        return false;
    if (figlio == 0) {
        // Only calls that are safe after a fork of a process with threads, up to the start.
        ::setsid();
        const pid_t nipote = ::fork();
        if (nipote != 0)
            ::_exit(nipote < 0 ? 1 : 0);
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) & ~FD_CLOEXEC);
        char *const argomenti[] = {const_cast<char *>(nome.constData()), nullptr};
        ::fexecve(fd, argomenti, environ);
        const int errore = errno;
        [[maybe_unused]] const ssize_t scritti = ::write(tubo[1], &errore, sizeof errore);
        ::_exit(127);
    }
    scrittura = Descrittore();
    int stato = 0;
    pid_t atteso = -1;
    do {
        atteso = ::waitpid(figlio, &stato, 0);
    } while (atteso < 0 && errno == EINTR);
    int errore = 0;
    ssize_t letti = -1;
    do {
        letti = ::read(lettura.fd(), &errore, sizeof errore);
    } while (letti < 0 && errno == EINTR);
    const bool figlioUscito = atteso == figlio && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    return figlioUscito && letti == 0;
}
