#pragma once
// Message boxes go through one small interface, so tests can script the answers and read
// what was shown. The kinds are those of the program's conventions.

#include <QString>
#include <QWidget>

namespace zq {

enum class TipoCaixa {
    Aviso,        // warning icon, no title of its own (the box carries the application's title)
    Simples,      // OK only, no icon; titled when a title is given
    Pergunta,     // Yes/No, warning icon, "ATENÇÃO!", No is the default
    Confirmacao,  // Yes/No, warning icon, "ATENÇÃO!!!", Yes is the default
    Critico,      // critical icon with a title
    ErroPadrao,   // the standard error box: OK only, no icon, the application's title
    Exclamacao,   // exclamation icon, no title of its own (second-copy refusal)
};

enum class Resposta { Ok, Sim, Nao };

struct Caixa {
    TipoCaixa tipo = TipoCaixa::Aviso;
    QString texto;
    QString titulo;   // empty: the application's title
};

class Mensagens
{
public:
    virtual ~Mensagens() = default;
    virtual Resposta mostra(const Caixa &caixa) = 0;
};

// The interface in use: Qt message boxes unless a test installed another.
Mensagens &mensagens();
// Installs another implementation (tests); nullptr restores the Qt one. Not owned.
void defineMensagens(Mensagens *m);

// Whether a message box of the program is open. The handler that opened it goes on in its window
// once the box is closed: the modal rule (core/forms/JanelasModais.h) keeps every window below it
// open meanwhile.
bool CaixaAberta();

// The application's title shown on boxes without a title of their own.
QString tituloAplicacao();

// Shortcuts for the kinds above.
void Aviso(const QString &texto);
void Informa(const QString &texto, const QString &titulo = {});
bool Pergunta(const QString &texto);      // "ATENÇÃO!", No default; true for Yes
bool Confirma(const QString &texto);      // "ATENÇÃO!!!", Yes default; true for Yes
void Critico(const QString &texto, const QString &titulo);

}   // namespace zq
