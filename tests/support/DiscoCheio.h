#pragma once
// A disk that takes no more bytes, without root: from now on this process may write files of
// 'bytes' at most (RLIMIT_FSIZE, its signal ignored), and a write past it fails as on a full disk
// (the program's reason: TextoArquivoGrandeDemais). The limit stays for the rest of the process:
// only a process of the test's own (test::RodaNoProcesso) calls it. False when it could not be set.

#include <sys/resource.h>

#include <csignal>

namespace zq::test {

inline bool EncheDisco(rlim_t bytes)
{
    if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
        return false;
    const struct rlimit limite {bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
}

}   // namespace zq::test
