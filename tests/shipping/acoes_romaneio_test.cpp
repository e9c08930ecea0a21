// The action buttons of the load-manifest window as one table of events: each case starts from a
// set of buttons, applies one event (with what the manifest's fill found) and names the buttons
// left on.

#include "shipping/AcoesRomaneio.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::romaneio {
namespace {

// "C T I A": "&Consultar", "Seleciona &Todos", "&Imprimir", "C&ancelar"; "-" for a button off.
Acoes de(const char *s)
{
    const std::string t(s);
    return Acoes{t[0] == 'C', t[1] == 'T', t[2] == 'I', t[3] == 'A'};
}
std::string texto(const Acoes &a)
{
    return std::string() + (a.consultar ? 'C' : '-') + (a.todos ? 'T' : '-') + (a.imprimir ? 'I' : '-') + (a.cancelar ? 'A' : '-');
}

TEST(AcoesRomaneio, EveryEventOfTheWindowAsOneTable)
{
    using E = EventoAcoes;
    const SituacaoRomaneio vazio{false, false, false};
    const SituacaoRomaneio aberto{true, false, false};
    const SituacaoRomaneio confirmado{true, true, false};
    const SituacaoRomaneio encerrado{true, false, true};
    const SituacaoRomaneio confirmadoEncerrado{true, true, true};
    struct Caso {
        const char *nome;
        const char *antes;
        E evento;
        SituacaoRomaneio s;
        const char *depois;
    };
    const Caso casos[] = {
        {"load", "CTIA", E::Abertura, {}, "----"},
        {"clear", "CTIA", E::Abertura, {}, "----"},
        {"unit, carrier type or code changed", "CTIA", E::MudouChave, {}, "----"},
        // The number alone: the query stays, the actions wait for it.
        {"number changed", "CTIA", E::MudouNumero, {}, "C---"},
        {"number changed, query off", "-TIA", E::MudouNumero, {}, "----"},
        {"carrier passes", "----", E::TransportadoraAceita, {}, "C---"},
        {"carrier passes again", "-TIA", E::TransportadoraAceita, {}, "CTIA"},
        {"start of an action", "CTIA", E::InicioAcao, {}, "----"},
        {"candidates read", "----", E::CandidatasLidas, {}, "-T--"},
        {"manifest empty: unchanged", "-T--", E::RomaneioPreenchido, vazio, "-T--"},
        {"manifest open", "-T--", E::RomaneioPreenchido, aberto, "-TIA"},
        {"manifest open, no candidate", "----", E::RomaneioPreenchido, aberto, "--IA"},
        {"manifest confirmed", "-T--", E::RomaneioPreenchido, confirmado, "--I-"},
        {"manifest closed", "-TIA", E::RomaneioPreenchido, encerrado, "----"},
        {"manifest confirmed and closed", "-TIA", E::RomaneioPreenchido, confirmadoEncerrado, "----"},
        {"end of an action", "-TIA", E::FimAcao, {}, "CTIA"},
        {"end of an action, fills left nothing", "----", E::FimAcao, {}, "C---"},
        {"end of a printing", "-T-A", E::FimImpressao, {}, "CTIA"},
        {"end of a printing of a confirmed manifest", "----", E::FimImpressao, {}, "C-I-"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(texto(ProximasAcoes(de(c.antes), c.evento, c.s)), std::string(c.depois));
    }
}

}   // namespace
}   // namespace zq::romaneio
