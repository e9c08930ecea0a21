#pragma once
// The partner register on the demo database in an MDI area, logged in as the own company
// 01, with scripted message boxes and the end of the program counted instead of done; helpers
// to type, press Enter, look a key up and read the maintenance buttons.

#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "SessaoTeste.h"

#include "core/db/SqlLiterais.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Foco.h"
#include "masterdata/frmTabZQDtc.h"
#include "shell/FabricaJanelas.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QTest>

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

class PartnerRegister : public SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        tdb->loadDemo(banco());
        Sessao &s = sessao();
        s.TipoEmpresaPropria = QStringLiteral("O");
        s.CodigoEmpresaPropria = QStringLiteral("00001");
        s.NomeAbrevEmpresaLogada = QStringLiteral("ARMAZEM DEMO");
        defineFimPrograma([this]() { ++fins; });
        RegistraJanelasPrograma();
        area = std::make_unique<QMdiArea>();
        area->resize(1100, 760);
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    }
    void TearDown() override
    {
        area.reset();
        defineFimPrograma({});
        SessaoTeste::TearDown();
    }

    void abre(frmTabZQDtc *j = nullptr)
    {
        janela = j ? j : qobject_cast<frmTabZQDtc *>(fabricaJanela(QStringLiteral("frmTabZQDtc"))());
        ASSERT_NE(janela, nullptr);
        janela->mostraEm(area.get());
        foca(ui().txtTipoEmpresa);
    }
    Ui::frmTabZQDtc &ui() { return janela->ui; }
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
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

    std::unique_ptr<QMdiArea> area;
    frmTabZQDtc *janela = nullptr;
    ScriptedMessages msgs;
    int fins = 0;
};

}   // namespace zq::test
