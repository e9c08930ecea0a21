#include "platform/Aplicacao.h"
#include "shell/Inicio.h"

int main(int argc, char **argv)
{
    // Before anything else, while the process has one thread: the environment the C library reads.
    zq::DefineFusoHorario();
    return zq::executa(argc, argv);
}
