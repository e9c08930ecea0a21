#pragma once
// The fixture of the order import window's tests: the demo database with the login of
// SessaoTeste, the window opened from its factory in an MDI area of its own, a folder of its own
// for the order files, and the printer's back-end set to a recorder.

#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "SessaoTeste.h"

#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "picking/frmMovZQImp.h"
#include "platform/Impressora.h"
#include "shell/FabricaJanelas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace zq::test {

class JanelaImportacaoTeste : public SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        tdb->loadDemo(banco());
        sessao().NomeAbrevEmpresaLogada = QStringLiteral("ARMAZENS");
        defineFimPrograma([this]() { ++fins; });
        RegistraJanelasPrograma();
        impressora().defineDestino(gravador);
        ASSERT_TRUE(pasta.isValid());
        abreJanela();
    }
    void TearDown() override
    {
        area.reset();
        impressora().descartaDocumento();
        impressora().defineDestino(nullptr);
        defineFimPrograma({});
        SessaoTeste::TearDown();
    }

    void abreJanela()
    {
        area = std::make_unique<QMdiArea>();
        area->resize(QSize(900, 700));
        janela = qobject_cast<frmMovZQImp *>(fabricaJanela(QStringLiteral("frmMovZQImp"))());
        ASSERT_NE(janela, nullptr);
        janela->mostraEm(area.get());
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    }

    Ui::frmMovZQImp &ui() { return janela->ui; }
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    void confirma(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }
    QWidget *foco() { return QApplication::focusWidget(); }

    // Unit 01 and a depositor typed and accepted.
    void informa(const QString &depositante = QStringLiteral("00001"))
    {
        confirma(ui().txtUnidade, QStringLiteral("01"));
        confirma(ui().txtCódigoEmpresa, depositante);
    }
    // The folder list opened on a folder (the file list follows).
    void abrePasta(const QString &caminho) { ui().Dir1->definePasta(caminho); }
    QString caminho(const QString &nome) const { return QDir(pasta.path()).filePath(nome); }
    bool existe(const QString &nome) const { return QFile::exists(caminho(nome)); }
    // A double click on a name of the file list.
    void escolhe(const QString &nome)
    {
        ASSERT_TRUE(ui().File1->seleciona(nome)) << nome.toStdString();
        emit ui().File1->itemDoubleClicked(ui().File1->currentItem());
    }
    // "&Processar Arquivo Texto" clicked, the question answered.
    void processa(Resposta resposta)
    {
        msgs.answers.append(resposta);
        QTest::mouseClick(ui().cmdProcessar, Qt::LeftButton);
    }
    QStringList ocorrencias() const
    {
        QStringList out;
        for (int i = 0; i < janela->ui.lstOcorrências->count(); ++i)
            out << janela->ui.lstOcorrências->item(i)->text();
        return out;
    }

    ScriptedMessages msgs;
    std::shared_ptr<GravadorImpressao> gravador = std::make_shared<GravadorImpressao>(60, 60);
    QTemporaryDir pasta;
    std::unique_ptr<QMdiArea> area;
    frmMovZQImp *janela = nullptr;
    int fins = 0;
};

}   // namespace zq::test
