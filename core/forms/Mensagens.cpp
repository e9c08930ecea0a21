/*
 * Routes every message box of the program through one Mensagens implementation. That is the Qt one
 * built on QMessageBox unless defineMensagens installed another. The shortcuts at the end fill a
 * Caixa and hand it to mensagens(). The Qt implementation keeps a count of open boxes, which
 * CaixaAberta reads, and maps each kind to an icon, a title and either an OK button or Yes/No
 * buttons.
 */
#include "core/forms/Mensagens.h"

#include "zq_version.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

namespace zq {

namespace {

// A count rather than a flag, so a box opened while another is still open keeps CaixaAberta true
// until the last one closes.
int caixasAbertas = 0;

class MensagensQt : public Mensagens
{
public:
    Resposta mostra(const Caixa &c) override
    {
        ++caixasAbertas;
        // The guard decrements on every way out of mostra, including the early return of the
        // Yes/No branch and an exception, so the count cannot stay raised.
        const auto fechada = qScopeGuard([] { --caixasAbertas; });
        // The normal pointer while the box is open; a busy one comes back after.
        struct PonteiroNormal {
            // Acts only when an override cursor is already set: it pushes an arrow onto the
            // override stack and pops it on destruction, leaving the earlier cursor in place.
            bool ativo = QApplication::overrideCursor() != nullptr;
            PonteiroNormal()
            {
                if (ativo)
                    QApplication::setOverrideCursor(Qt::ArrowCursor);
            }
            ~PonteiroNormal()
            {
                if (ativo)
                    QApplication::restoreOverrideCursor();
            }
        } ponteiro;
        QMessageBox box(QApplication::activeWindow());
        box.setText(c.texto);
        // An empty title falls back to the application's title; Pergunta and Confirmacao replace
        // that fallback with their own below.
        box.setWindowTitle(c.titulo.isEmpty() ? tituloAplicacao() : c.titulo);
        switch (c.tipo) {
        case TipoCaixa::Aviso:
            box.setIcon(QMessageBox::Warning);
            break;
        case TipoCaixa::Exclamacao:
            box.setIcon(QMessageBox::Warning);
            break;
        case TipoCaixa::Simples:
        case TipoCaixa::ErroPadrao:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case TipoCaixa::Critico:
            box.setIcon(QMessageBox::Critical);
            break;
        case TipoCaixa::Pergunta:
        case TipoCaixa::Confirmacao: {
            box.setIcon(QMessageBox::Warning);
            if (c.titulo.isEmpty())
                box.setWindowTitle(c.tipo == TipoCaixa::Pergunta ? QStringLiteral("ATENÇÃO!")
                                                                   : QStringLiteral("ATENÇÃO!!!"));
            QPushButton *sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
            QPushButton *nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
            // Pergunta makes No the default, so Enter declines; Confirmacao makes Yes the default.
            // Escape maps to No in both.
            box.setDefaultButton(c.tipo == TipoCaixa::Pergunta ? nao : sim);
            box.setEscapeButton(nao);
            box.exec();
            // Anything but a click on Sim, Escape included, yields Nao.
            return box.clickedButton() == sim ? Resposta::Sim : Resposta::Nao;
        }
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        // Every other kind is a single OK box and answers Ok however it was closed.
        return Resposta::Ok;
    }
};

Mensagens *instalada = nullptr;

}   // namespace

bool CaixaAberta() { return caixasAbertas > 0; }

Mensagens &mensagens()
{
    static MensagensQt qt;
    // An implementation installed with defineMensagens takes precedence. The Qt one is a
    // function-local static built on the first call.
    return instalada ? *instalada : qt;
}

// The pointer is not owned, and the caller must keep it alive while it is installed.
void defineMensagens(Mensagens *m) { instalada = m; }

QString tituloAplicacao() { return QString::fromUtf8(ZQ_PRODUCT_NAME); }

void Aviso(const QString &texto) { mensagens().mostra({TipoCaixa::Aviso, texto, {}}); }
void Informa(const QString &texto, const QString &titulo) { mensagens().mostra({TipoCaixa::Simples, texto, titulo}); }
bool Pergunta(const QString &texto) { return mensagens().mostra({TipoCaixa::Pergunta, texto, {}}) == Resposta::Sim; }
bool Confirma(const QString &texto)
{
    return mensagens().mostra({TipoCaixa::Confirmacao, texto, {}}) == Resposta::Sim;
}
void Critico(const QString &texto, const QString &titulo) { mensagens().mostra({TipoCaixa::Critico, texto, titulo}); }

}   // namespace zq
