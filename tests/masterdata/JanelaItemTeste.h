#pragma once
// The item register on the window fixture over the demo database, the focus on the item's code;
// helpers to look an item up, type with Enter and read rows.

#include "Digitacao.h"
#include "JanelaSobTeste.h"

#include "masterdata/frmTabZQItem.h"

#include <utility>

namespace zq::test {

class JanelaItemTeste : public JanelaSobTeste<frmTabZQItem>
{
protected:
    // The delete guard's refusal of an item that other rows name.
    static inline const QString Associadas =
        QStringLiteral("Existem informações associadas ao Item, não pode ser excluído.");

    void SetUp() override
    {
        JanelaSobTeste::SetUp();
        abre();
        if (!HasFatalFailure())
            foca(ui().txtCódigoItem);
    }

    void procura(const QString &codigo)
    {
        digita(ui().txtCódigoItem, codigo);
        enter();
    }
    using JanelaSobTeste::confirma;
    // Types a text into a field and presses Enter there.
    void confirma(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }
    // "IAE" for the maintenance buttons that are on, "-" for those off.
    QString manutencao()
    {
        QString s;
        s += ui().cmdIncluir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-');
        s += ui().cmdAlterar->isEnabled() ? QLatin1Char('A') : QLatin1Char('-');
        s += ui().cmdExcluir->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
        return s;
    }
    bool navegacaoLigada()
    {
        return ui().cmdLimpar->isEnabled() && ui().cmdFim->isEnabled() && ui().cmdAnterior->isEnabled()
            && ui().cmdPróximo->isEnabled();
    }
    // The first column of every row of a SELECT, right-trimmed, joined by "|".
    QString le(const QString &sql)
    {
        dao::Recordset rs = banco().openRecordset(sql);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList linha;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                QString t = rs.text(i);
                while (t.endsWith(QLatin1Char(' ')))
                    t.chop(1);
                linha << t;
            }
            out << linha.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char('|'));
    }
    // The rows of an item in the five tables, counted per table: "1,1,1,1,1".
    QString linhasItem(const QString &codigo)
    {
        const QString c = QStringLiteral("'") + QString(codigo).leftJustified(16, QLatin1Char(' ')) + QStringLiteral("'");
        QStringList n;
        for (const auto &[tabela, coluna] : {std::pair{"ENGAITCD", "AITCD_COD_ITEM"}, std::pair{"ENGAITDT", "AITDT_COD_ITEM"},
                                             std::pair{"ADMAPEST", "APEST_COD_ITEM"}, std::pair{"VNDAVITM", "AVITM_COD_ITEM"},
                                             std::pair{"VNDADFIT", "ADFIT_COD_ITEM"}})
            n << le(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(QLatin1String(tabela), QLatin1String(coluna), c));
        return n.join(QLatin1Char(','));
    }
    // The item's log rows: operation letters in insert order of time.
    QString log(const QString &codigo)
    {
        return le(QStringLiteral("SELECT ALOGI_OPERACAO FROM LOGALOGI WHERE ALOGI_COD_ITEM = '%1' ORDER BY ALOGI_DATA, ALOGI_HORA, ALOGI_OPERACAO DESC")
                      .arg(QString(codigo).leftJustified(16, QLatin1Char(' '))));
    }
    // Fills every field of a new item by typing and Enter, from the description to the gross
    // weight (the code's Enter has run).
    void preencheNovo()
    {
        confirma(ui().txtDescrição, QStringLiteral("ACUCAR REFINADO 1 KG"));
        confirma(ui().txtCódigoPonte, QStringLiteral("PONTE-1"));
        confirma(ui().txtCódigoBarras, QStringLiteral("7891000100103"));
        confirma(ui().txtCódigoExterno, QStringLiteral("EXT-9"));
        confirma(ui().txtComcCode, QStringLiteral("ALIM"));
        confirma(ui().txtProcedencia, QStringLiteral("N"));
        confirma(ui().txtStatus, QStringLiteral("AT"));
        confirma(ui().txtUnidMedida, QStringLiteral("UN"));
        confirma(ui().txtPesoEstq, QStringLiteral("1,5"));
        confirma(ui().txtVolumeEstq, QStringLiteral("0,002"));
        confirma(ui().txtArea, QStringLiteral("0,25"));
        confirma(ui().txtFamiliaVendas, QStringLiteral("MERCEARIA"));
        confirma(ui().txtPallet, QStringLiteral("60"));
        confirma(ui().txtEmbalagem, QStringLiteral("PALETE"));
        confirma(ui().txtEspecie, QStringLiteral("CX"));
        confirma(ui().txtQuantidade, QStringLiteral("12"));
        confirma(ui().txtPesoLiquido, QStringLiteral("1"));
        confirma(ui().txtPesoBruto, QStringLiteral("1,02"));
    }
};

}   // namespace zq::test
