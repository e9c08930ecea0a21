/*
 * Holds the single run-wide window hand-over state, created on first use.
 */
#include "core/forms/EstadoTelas.h"

namespace zq {

EstadoTelas &telas()
{
    static EstadoTelas t;
    return t;
}

}   // namespace zq
