/*
 * Checks a user code typed into an access register and keeps the window's grid in step with the
 * user field. ChecaUsuario normalises the code, shows the name and refuses a user who is not
 * active. CampoUsuario reloads the grid on each text change. A pick from the list sets
 * m_semRecarga, so the change the pick writes is swallowed and flagged in m_aposEscolha, and checa
 * then reloads once.
 */
#include "shell/ChecagemUsuario.h"

#include "core/db/Conversoes.h"
#include "core/dialogs/frmGridAll.h"
#include "core/lookups/Consultas.h"
#include "shell/Autorizacoes.h"
#include "shell/CargaSessao.h"

#include <QLabel>
#include <QLineEdit>

namespace zq {

bool ChecaUsuario(Formulario &janela, QLineEdit *campo, QLabel *nome)
{
    nome->clear();
    if (campo->text().trimmed().isEmpty())
        return janela.falha(autorizacao::TextoMatriculaEmBranco);
    // Writing back a code that differs fires textChanged, which reloads the grid through
    // CampoUsuario.
    campo->setText(ChaveMatricula(campo->text()));
    // The name is shown before the activity check, so even a refused user's name appears.
    nome->setText(SemBrancosFinais(ObtemNomeUsuario(campo->text())));
    if (!UsuarioAtivo(campo->text()))
        return janela.falha(autorizacao::TextoUsuarioSemPermissao, nullptr, TipoCaixa::Simples);
    return true;
}

CampoUsuario::CampoUsuario(Formulario &janela, QLineEdit *campo, QLabel *nome, std::function<void()> recarrega)
    : m_janela(janela), m_campo(campo), m_nome(nome), m_recarrega(std::move(recarrega))
{
    QObject::connect(m_campo, &QLineEdit::textChanged, m_campo, [this] {
        if (m_semRecarga) {
            m_semRecarga = false;
            m_aposEscolha = true;
        } else
            this->recarrega();
    });
}

void CampoUsuario::recarrega()
{
    ++m_recargas;
    m_recarrega();
}

bool CampoUsuario::checa()
{
    // If the normalisation in the check already reloaded, the counter has moved and no second
    // reload is made.
    const int antes = m_recargas;
    const bool aceito = ChecaUsuario(m_janela, m_campo, m_nome);
    if (m_aposEscolha) {
        m_aposEscolha = false;
        if (m_recargas == antes)
            this->recarrega();
    }
    return aceito;
}

void CampoUsuario::abreLista(const QString &titulo, const QString &sql)
{
    m_semRecarga = true;
    AbreListaEscolha(titulo, sql);
    m_semRecarga = false;
}

}   // namespace zq
