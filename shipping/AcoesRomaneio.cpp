/*
 * Folds each window event into the next state of the four action buttons, starting from the
 * current one; an opening, a key change or the start of an action turns all four off.
 */
#include "shipping/AcoesRomaneio.h"

namespace zq::romaneio {

Acoes ProximasAcoes(Acoes a, EventoAcoes evento, const SituacaoRomaneio &s)
{
    switch (evento) {
    case EventoAcoes::Abertura:
    case EventoAcoes::MudouChave:
    case EventoAcoes::InicioAcao:
        return Acoes{};
    case EventoAcoes::MudouNumero:
        a.todos = a.imprimir = a.cancelar = false;
        return a;
    case EventoAcoes::TransportadoraAceita:
        a.consultar = true;
        return a;
    case EventoAcoes::CandidatasLidas:
        a.todos = true;
        return a;
    case EventoAcoes::RomaneioPreenchido:
        // A fill that found no orders leaves the buttons as they were; otherwise a closed manifest
        // outranks a confirmed one, and a confirmed one can still print but no longer be
        // cancelled.
        if (!s.temOrdens)
            return a;
        if (s.encerrado) {
            a.todos = a.imprimir = a.cancelar = false;
        } else if (s.confirmado) {
            a.todos = a.cancelar = false;
            a.imprimir = true;
        } else {
            a.imprimir = a.cancelar = true;
        }
        return a;
    case EventoAcoes::FimAcao:
        a.consultar = true;
        return a;
    case EventoAcoes::FimImpressao:
        a.consultar = a.imprimir = true;
        return a;
    }
    return a;
}

}   // namespace zq::romaneio
