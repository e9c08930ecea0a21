#pragma once
// The action buttons of the load-manifest window ("&Consultar", "Seleciona &Todos", "&Imprimir",
// "C&ancelar") as one function of what happened and of the manifest the lower grid shows, so
// that the window only reports its events and the rule can be read (and tested) in one place.

namespace zq::romaneio {

struct Acoes {
    bool consultar = false;
    bool todos = false;
    bool imprimir = false;
    bool cancelar = false;
    bool operator==(const Acoes &) const = default;
};

enum class EventoAcoes {
    Abertura,               // the window loaded, "&Limpar"
    MudouChave,             // the text of the unit, carrier type or carrier code changed
    MudouNumero,            // the text of the manifest number changed
    TransportadoraAceita,   // the carrier code passed its check
    InicioAcao,             // start of a query, an add, "Seleciona &Todos", a cancel, a printing
    CandidatasLidas,        // the upper grid filled with at least one candidate read
    RomaneioPreenchido,     // the lower grid filled: the manifest's flags say what it showed
    FimAcao,                // end of a query, an add, "Seleciona &Todos", a cancel
    FimImpressao,           // end of a printing
};

// What the lower grid's fill found.
struct SituacaoRomaneio {
    bool temOrdens = false;
    bool confirmado = false;   // an order of the manifest is confirmed
    bool encerrado = false;    // the manifest is closed
};

// The buttons after the event. A change of the number (as one of the unit or carrier) leaves
// "Seleciona &Todos" and "C&ancelar" off until the next query: the actions act on what that
// query found, never on a number typed since.
Acoes ProximasAcoes(Acoes atual, EventoAcoes evento, const SituacaoRomaneio &s = {});

}   // namespace zq::romaneio
