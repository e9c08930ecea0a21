#pragma once
// The statements and return rules of the pickers, apart from their windows so that they can be
// checked without widgets. Every typed filter is a user pattern (its % and _ stay wildcards,
// apostrophes are blanked); every other value goes through the literal builders.

#include <QString>
#include <QVariant>

namespace zq {

// A value of a picker's result as its grid shows it: a date (or a date and time) as every date
// of the program reads, "DD/MM/YYYY" (with "HH:MM:SS" when the time is not midnight); anything
// else as its text; NULL as "".
QString TextoValorBusca(const QVariant &valor);

// --- Partner picker (frmBuscaCDT)
struct FiltroBuscaCDT {
    bool depositantes = false;     // 'D'
    bool clientes = false;         // 'C'
    bool transportadoras = false;  // 'T'
    QString codigo, nome, razao, cnpj, cpf;   // as typed
    bool ativas = true;
    bool inativas = true;
};
// The SELECT over SUPAEMPR. With no type ticked it lists the three types (the window ticks its
// three boxes first). A text filter counts only with more than one character.
QString SqlBuscaCDT(const FiltroBuscaCDT &f);

// Where a partner pick goes in the calling window, by the window's name and its focused
// control's name (letters as written).
struct DestinoCDT {
    QString campoCodigo;   // empty: nothing is written (the Enter still goes)
    QString campoTipo;
    QString letra;         // the field family's fixed letter; empty: the picked row's own type
};
DestinoCDT DestinoBuscaCDT(const QString &nomeJanela, const QString &nomeControle);

// --- Ledger-account picker (frmBuscaCC)
enum class OrdemBuscaCC { Conta, Reduzido, Resultado };
struct FiltroBuscaCC {
    QString empresa;   // the logged company
    QString plano;     // the caller's chart of accounts
    QString conta, reduzido, descricao;   // as typed
    OrdemBuscaCC ordem = OrdemBuscaCC::Conta;
};
// The SELECT over PLANODETALHE; every non-blank filter applies.
QString SqlBuscaCC(const FiltroBuscaCC &f);
// Whether a window of that name takes an account pick into its focused field.
bool DevolveBuscaCC(const QString &nomeJanela);

// --- Postal-code picker (frmBuscaCEP)
struct FiltroBuscaCEP {
    QString cep, endereco, bairro, cidade, uf;   // as typed
};
// The SELECT over CEP, ordered by code. A field counts with more than one character; with a %
// or _ it is a pattern, else an exact value padded as stored (the code zero-filled to 8).
QString SqlBuscaCEP(const FiltroBuscaCEP &f);
// The field of the calling window that takes the picked code.
QString DestinoBuscaCEP(const QString &nomeControle);

// --- Application picker (frmGridAplicação)
struct FiltroBuscaAplicacao {
    QString empresa;   // the logged company
    QString unidade;   // the base unit
    bool entrada = false;
    bool saida = false;
    QString codigo, abreviada, status, descricao, centro;   // as typed
    bool abertas = true;
    bool encerradas = false;
};
// The SELECT over GRLAAPLC, GRLAAPDT and SUPAEMPR. At least one of entrada and saida must be set.
QString SqlBuscaAplicacao(const FiltroBuscaAplicacao &f);
// "YYYYMMDD" as "DD/MM/YYYY"; 10 blanks for a blank text.
QString DataBuscaAplicacao(const QString &dataTexto);

}   // namespace zq
