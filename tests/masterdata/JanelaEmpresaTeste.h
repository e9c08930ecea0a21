#pragma once
// The partner register on the window fixture over the demo database, logged in as the own
// company 01; helpers to type, look a key up and read the maintenance buttons.

#include "Digitacao.h"
#include "JanelaSobTeste.h"

#include "core/db/SqlLiterais.h"
#include "core/forms/Foco.h"
#include "masterdata/frmTabZQDtc.h"

#include <QComboBox>

namespace zq::test {

inline const QString CodigoInvalido = QStringLiteral("Código inválido, deve ser numérico e entre 1 e 99999, inclusive.");
inline const QString TipoInvalido = QStringLiteral("Tipo da Empresa inválido, deve ser C-Cliente, D-Depositante ou T-Transportadora");
inline const QString SemPermissao = QStringLiteral("Não possui permissão para efetuar operações para este tipo de empresa");

// A partner row with the columns the tests need; the others stay NULL.
inline QString Parceiro(const char *tipo, const char *codigo, const char *cgc = "000000000000000", const char *cpf = "00000000000",
                 const char *tipoDoc = "F", const char *status = "AT")
{
    return QStringLiteral("INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_CGC, AEMPR_CPF, AEMPR_CGC_CPF, AEMPR_STATUS, "
                          "AEMPR_NOME_ABREV, AEMPR_PAIS) VALUES ('%1', '%2', '%3', '%4', '%5', '%6', 'TESTE', 'BR');\n")
        .arg(QLatin1String(tipo), QLatin1String(codigo), QLatin1String(cgc), QLatin1String(cpf), QLatin1String(tipoDoc),
             QLatin1String(status));
}

class PartnerRegister : public JanelaSobTeste<frmTabZQDtc>
{
protected:
    void preparaDados() override
    {
        Sessao &s = sessao();
        s.TipoEmpresaPropria = QStringLiteral("O");
        s.CodigoEmpresaPropria = QStringLiteral("00001");
        s.NomeAbrevEmpresaLogada = QStringLiteral("ARMAZEM DEMO");
    }
    void SetUp() override
    {
        JanelaSobTeste::SetUp();
        mostraArea();
    }

    // The register from its factory, or a window the test made, in the area shown at set-up.
    void abre(frmTabZQDtc *j = nullptr)
    {
        janela = j ? j : qobject_cast<frmTabZQDtc *>(fabricaJanela(QStringLiteral("frmTabZQDtc"))());
        ASSERT_NE(janela, nullptr);
        janela->mostraEm(area.get());
        foca(ui().txtTipoEmpresa);
    }
    void combo(QComboBox *c, const QString &texto)
    {
        foca(c);
        c->setEditText(texto);
        enter();
    }
    void tecla(QLineEdit *c, const QString &texto)
    {
        digita(c, texto);
        enter();
    }
    // Type with its Enter, then the code with its Enter.
    void procura(const QString &tipo, const QString &codigo)
    {
        combo(ui().txtTipoEmpresa, tipo);
        tecla(ui().txtCódigoEmpresa, codigo);
    }
    QWidget *foco() { return QApplication::focusWidget(); }
    // "IAEO": which of "&Incluir", "&Alterar", "&Excluir" and "Outros Endereços" are on.
    QString manutencao()
    {
        QString s;
        s += ui().cmdIncluir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-');
        s += ui().cmdAlterar->isEnabled() ? QLatin1Char('A') : QLatin1Char('-');
        s += ui().cmdExcluir->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
        s += ui().cmdOutrosEndereços->isEnabled() ? QLatin1Char('O') : QLatin1Char('-');
        return s;
    }
    bool vermelho(QLabel *l) { return l->palette().color(QPalette::Active, QPalette::WindowText) == CorChaveAceita; }
    QString hoje() { return DataHoraServidor().date().toString(QStringLiteral("ddMMyyyy")); }
    void sql(const QString &script) { tdb->runSql(banco(), script); }
};

}   // namespace zq::test
