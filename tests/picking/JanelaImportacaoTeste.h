#pragma once
// The fixture of the order import window's tests: the window fixture on the demo data, a folder
// of its own for the order files, and the printer's back-end set to a recorder.

#include "ArquivoOrdens.h"
#include "Atendimentos.h"
#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "JanelaSobTeste.h"

#include "core/db/Comando.h"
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
#include <optional>

namespace zq::test {

class JanelaImportacaoTeste : public JanelaSobTeste<frmMovZQImp>
{
protected:
    using JanelaSobTeste::confirma;

    void SetUp() override
    {
        JanelaSobTeste::SetUp();
        RetiraConsultasDemo(banco(), tdb->serverKind());
        impressora().defineDestino(gravador);
        ASSERT_TRUE(pasta.isValid());
        abreJanela();
    }
    void TearDown() override
    {
        area.reset();
        janela = nullptr;
        impressora().descartaDocumento();
        impressora().defineDestino(nullptr);
        JanelaSobTeste::TearDown();
    }

    void abreJanela() { abre(QSize(900, 700)); }

    void confirma(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }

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

    // A good order file of the demo partners: one invoice per number, each with 'linhas' lines
    // of demo items (client C 00001, carrier T 00001).
    void boa(const QString &nome, const QStringList &notas, int linhas = 1, const QString &pastaArquivo = {})
    {
        ArquivoOrdens a;
        for (const QString &n : notas) {
            a.p1({.nota = n, .cliente = QStringLiteral("00001"), .tipoCliente = QStringLiteral("C"), .emissao = QStringLiteral("20241202"),
                  .transportadora = QStringLiteral("00001")});
            for (int l = 1; l <= linhas; ++l)
                a.p2({.nota = n, .linha = QStringLiteral("%1").arg(l, 2, 10, QLatin1Char('0')),
                      .item = l % 2 ? QStringLiteral("AD-ARROZ5KG") : QStringLiteral("AD-FEIJAO1KG"),
                      .quantidade = ArquivoOrdens::milesimos(6000), .valor = ArquivoOrdens::centesimos(17940)});
        }
        a.grava(QDir(pastaArquivo.isEmpty() ? pasta.path() : pastaArquivo).filePath(nome));
    }
    // The status of the order of an invoice of a depositor; empty when there is none.
    std::optional<QString> status(const QString &nota, const QString &depositante = QStringLiteral("00001"))
    {
        const dao::Recordset rs = banco().openRecordset(Comando::selecao(QStringLiteral("STATUS_OE"), QStringLiteral("ORDEMEXP"))
                                                            .onde(QStringLiteral("DEPOSITANTE"), Codigo(depositante, 5))
                                                            .onde(QStringLiteral("NUMERO_NFF"), Texto(nota, 10))
                                                            .sql());
        if (rs.eof())
            return std::nullopt;
        return rs.text(QStringLiteral("STATUS_OE"));
    }

    std::shared_ptr<GravadorImpressao> gravador = std::make_shared<GravadorImpressao>(60, 60);
    QTemporaryDir pasta;
};

}   // namespace zq::test
