#include "shell/Inicio.h"

int main(int argc, char **argv) { return zq::executa(argc, argv); }
