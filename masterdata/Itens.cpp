/*
 * Builds the SQL for an item's five tables: the ENGAITCD master, the ENGAITDT, ADMAPEST and
 * VNDAVITM rows keyed by company and unit, and the VNDADFIT fiscal row. It also builds the item's
 * reads, its log, the result grid and the code-table lookups. Inserts fill the columns the
 * register does not keep with blanks, zeros or fixed texts, and updates set only what the register
 * holds. ExcluiItem is the one function that runs statements itself. It takes the item's lock row,
 * gives way to a second lock when the server lacks the unique key, runs the guard counts and then
 * the deletes in one transaction, and releases the lock at every end.
 */
#include "masterdata/Itens.h"

#include "core/db/BloqueioItem.h"
#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"

#include <utility>

namespace zq::itens {

namespace {

// Turns a Latin-1 literal into a QString, which keeps the long chains of column names short.
const QString S(const char *s) { return QString::fromLatin1(s); }

// Every weight, volume and area goes through here, so all of them share precision 18 and scale 3.
Valor Quantidade(const Decimal &d) { return Numero(d, 18, 3); }
// An empty text padded by Texto to n blanks, used for the columns the register does not fill.
Valor Brancos(int n) { return Texto(QString(), n); }
Valor Zero() { return Inteiro(0); }

// ENGAITDT, ADMAPEST and VNDAVITM name their key columns as prefix plus _EMPRESA, _UNIDADE and
// _COD_ITEM, so one function keys any of them. For example, "APEST" gives APEST_EMPRESA,
// APEST_UNIDADE and APEST_COD_ITEM.
Comando &chaveEscopo(Comando &c, const char *prefixo, const QString &codigo, const Escopo &e)
{
    const QString p = QString::fromLatin1(prefixo);
    return c.onde(p + S("_EMPRESA"), Texto(e.empresa, 2))
        .onde(p + S("_UNIDADE"), Texto(e.unidade, 8))
        .onde(p + S("_COD_ITEM"), Texto(codigo, 16));
}

}   // namespace

QString TextoContagem(const Decimal &valor)
{
    // The fraction is dropped before formatting: 12,5 becomes "12".
    const QString inteiro = valor.truncado(0).formata(0, false);
    // Prefixing "0000" and keeping the last four characters left-pads to four digits: "12" becomes
    // "000012", then "0012". A whole part of five digits keeps only its last four, so 12345 gives
    // "2345".
    return (S("0000") + inteiro).right(4);
}

QString CodigoItem(const QString &codigo) { return PreencheTexto(codigo, 16); }

// --- inserts --------------------------------------------------------------------------------

QString InsereItem(const RegistroItem &r)
{
    // AITCD_SUBSTITUIDO has no field in the register, so a new item always starts with 16 blanks
    // there.
    return Comando::insercao(S("ENGAITCD"))
        .valor(S("AITCD_COD_ITEM"), Texto(r.codigo, 16))
        .valor(S("AITCD_COD_PONTE"), Texto(r.codigoPonte, 16))
        .valor(S("AITCD_DESCRICAO"), Texto(r.descricao, 55))
        .valor(S("AITCD_UNID_MEDIDA"), Texto(r.unidMedida, 4))
        .valor(S("AITCD_STS_DOCUM"), Texto(r.status, 2))
        .valor(S("AITCD_COMMC_CODE"), Texto(r.comcCode, 10))
        .valor(S("AITCD_SUBSTITUIDO"), Brancos(16))
        .valor(S("AITCD_DESC_EMB"), Texto(r.armazenagem, 40))
        .valor(S("AITCD_VOLUME"), Quantidade(r.volume))
        .valor(S("AITCD_PESO"), Quantidade(r.peso))
        .valor(S("AITCD_AREA"), Quantidade(r.area))
        .sql();
}

QString InsereEngenharia(const RegistroItem &r, const Escopo &e)
{
    // Only the origin, buyer and coordinator come from the record. The drawing and revision
    // columns start blank. The buyer and coordinator go through TextoLivre rather than Texto.
    return Comando::insercao(S("ENGAITDT"))
        .valor(S("AITDT_EMPRESA"), Texto(e.empresa, 2))
        .valor(S("AITDT_UNIDADE"), Texto(e.unidade, 8))
        .valor(S("AITDT_COD_ITEM"), Texto(r.codigo, 16))
        .valor(S("AITDT_PROCEDENCIA"), Texto(r.procedencia, 1))
        .valor(S("AITDT_DESENHO"), Brancos(15))
        .valor(S("AITDT_RV_LIB"), Brancos(2))
        .valor(S("AITDT_TIPO"), Brancos(1))
        .valor(S("AITDT_TOPICO"), Brancos(3))
        .valor(S("AITDT_REV_DESC"), Brancos(2))
        .valor(S("AITDT_COMPRADOR"), TextoLivre(r.comprador, 15))
        .valor(S("AITDT_COORDENADOR"), TextoLivre(r.coordenador, 15))
        .sql();
}

QString InserePlanejamento(const RegistroItem &r, const Escopo &e)
{
    // Only the company, unit, code, pallet count and planner come from the record. Every other
    // planning parameter starts as zero, blanks or a fixed text.
    return Comando::insercao(S("ADMAPEST"))
        .valor(S("APEST_EMPRESA"), Texto(e.empresa, 2))
        .valor(S("APEST_UNIDADE"), Texto(e.unidade, 8))
        .valor(S("APEST_COD_ITEM"), Texto(r.codigo, 16))
        .valor(S("APEST_CLASS_ABC"), Brancos(1))
        .valor(S("APEST_FREQ_INV"), Brancos(1))
        .valor(S("APEST_PERC_DIF_INV"), Zero())
        .valor(S("APEST_DATA_ULT_INV"), Texto(S("00000000"), 8))
        .valor(S("APEST_USA_LOCAL"), Texto(S("N"), 1))
        .valor(S("APEST_LOCALIZACAO"), Brancos(10))
        .valor(S("APEST_MAX_LOCAL"), Zero())
        .valor(S("APEST_PALLET"), Texto(TextoContagem(r.pallet), 4))
        .valor(S("APEST_PER_PEDIDOS"), Brancos(1))
        .valor(S("APEST_PRZ_ENTREGA"), Zero())
        .valor(S("APEST_CICLO_FAB"), Zero())
        .valor(S("APEST_ANTECIPACAO"), Texto(S("0000"), 4))
        .valor(S("APEST_TEMPO_LT_ECO"), Texto(S("N"), 1))
        .valor(S("APEST_LT_ECONOMICO"), Zero())
        .valor(S("APEST_LOTE_MAXIMO"), Zero())
        .valor(S("APEST_ESTQ_MINIMO"), Zero())
        .valor(S("APEST_ESTQ_MAXIMO"), Zero())
        .valor(S("APEST_PONTO_RESSUP"), Zero())
        .valor(S("APEST_PED_MULTIPLO"), Zero())
        .valor(S("APEST_IND_RES_ESTQ"), Zero())
        .valor(S("APEST_PERC_ACT_REC"), Zero())
        .valor(S("APEST_PLANEJADOR"), TextoLivre(r.planejador, 15))
        .valor(S("APEST_TIPO_APLC"), Brancos(1))
        .sql();
}

QString InsereVendas(const RegistroItem &r, const Escopo &e, const QString &ultimaAtualizacao)
{
    // Built in steps rather than as one chain, because the loop below adds columns between the
    // fixed ones.
    Comando c = Comando::insercao(S("VNDAVITM"));
    c.valor(S("AVITM_EMPRESA"), Texto(e.empresa, 2))
        .valor(S("AVITM_UNIDADE"), Texto(e.unidade, 8))
        .valor(S("AVITM_COD_ITEM"), Texto(r.codigo, 16))
        .valor(S("AVITM_ESPECIE"), Texto(r.especie, 4))
        .valor(S("AVITM_EMBALAGEM"), Texto(TextoContagem(r.quantidade), 4))
        .valor(S("AVITM_GRUPO"), Brancos(1))
        .valor(S("AVITM_PERC_DESC"), Zero())
        .valor(S("AVITM_PERC_COMI"), Zero())
        .valor(S("AVITM_PERC_ICMS"), Zero())
        .valor(S("AVITM_TAXA_ICMS_RE"), Zero())
        .valor(S("AVITM_TAXA_ICMS_CP"), Zero())
        .valor(S("AVITM_RECO_ESP_ICM"), Texto(S("N"), 1))
        .valor(S("AVITM_ULT_ATUALIZA"), Texto(ultimaAtualizacao, 8));
    // Adds ten columns of 11 blanks each, named by appending each word to AVITM_CNT_ (for example
    // AVITM_CNT_CONTABIL), in the list's order.
    for (const char *conta : {"CONTABIL", "RECEITA", "DEVOLVE", "DESP_IPI", "DESP_ICM", "DESP_DIF", "DESP_ISS",
                              "DESP_PIS", "DESP_COF", "DESP_SUB"})
        c.valor(S("AVITM_CNT_") + QString::fromLatin1(conta), Brancos(11));
    return c.valor(S("AVITM_COD_ORIG"), Brancos(1))
        .valor(S("AVITM_COD_VENDA"), Brancos(2))
        .valor(S("AVITM_TIPO"), Brancos(1))
        .valor(S("AVITM_TOPICO"), Brancos(3))
        .sql();
}

QString InsereFiscal(const RegistroItem &r)
{
    // The fiscal row is per item, not per company and unit. Its description starts blank and only
    // the family, codes and weights come from the record.
    return Comando::insercao(S("VNDADFIT"))
        .valor(S("ADFIT_COD_ITEM"), Texto(r.codigo, 16))
        .valor(S("ADFIT_FAM_VENDA"), Texto(r.familiaVendas, 10))
        .valor(S("ADFIT_COD_EXTERNO"), Texto(r.codigoExterno, 16))
        .valor(S("ADFIT_COD_BARRAS"), Texto(r.codigoBarras, 16))
        .valor(S("ADFIT_DESCRICAO"), Brancos(55))
        .valor(S("ADFIT_RASTRO_NFE"), Brancos(1))
        .valor(S("ADFIT_DET_ESP"), Brancos(1))
        .valor(S("ADFIT_COD_ANVISA"), Brancos(13))
        .valor(S("ADFIT_VALOR_PMC"), Zero())
        .valor(S("ADFIT_VALOR_PMV"), Zero())
        .valor(S("ADFIT_PESO_LIQUIDO"), Quantidade(r.pesoLiquido))
        .valor(S("ADFIT_PESO_BRUTO"), Quantidade(r.pesoBruto))
        .sql();
}

// --- changes --------------------------------------------------------------------------------

QString AlteraItem(const RegistroItem &r)
{
    // The code is only in the WHERE clause, so an update never renames an item.
    return Comando::alteracao(S("ENGAITCD"))
        .valor(S("AITCD_DESCRICAO"), Texto(r.descricao, 55))
        .valor(S("AITCD_COD_PONTE"), Texto(r.codigoPonte, 16))
        .valor(S("AITCD_UNID_MEDIDA"), Texto(r.unidMedida, 4))
        .valor(S("AITCD_STS_DOCUM"), Texto(r.status, 2))
        .valor(S("AITCD_DESC_EMB"), Texto(r.armazenagem, 40))
        .valor(S("AITCD_VOLUME"), Quantidade(r.volume))
        .valor(S("AITCD_PESO"), Quantidade(r.peso))
        .valor(S("AITCD_AREA"), Quantidade(r.area))
        .valor(S("AITCD_COMMC_CODE"), Texto(r.comcCode, 10))
        .onde(S("AITCD_COD_ITEM"), Texto(r.codigo, 16))
        .sql();
}

QString AlteraEngenharia(const RegistroItem &r, const Escopo &e)
{
    // Each per-company update sets only the one or two columns the register keeps. chaveEscopo
    // limits it to the given company and unit, so that item's rows in other scopes are left
    // unchanged.
    Comando c = Comando::alteracao(S("ENGAITDT"));
    c.valor(S("AITDT_PROCEDENCIA"), Texto(r.procedencia, 1));
    return chaveEscopo(c, "AITDT", r.codigo, e).sql();
}

QString AlteraPlanejamento(const RegistroItem &r, const Escopo &e)
{
    Comando c = Comando::alteracao(S("ADMAPEST"));
    c.valor(S("APEST_PALLET"), Texto(TextoContagem(r.pallet), 4));
    return chaveEscopo(c, "APEST", r.codigo, e).sql();
}

QString AlteraVendas(const RegistroItem &r, const Escopo &e)
{
    Comando c = Comando::alteracao(S("VNDAVITM"));
    c.valor(S("AVITM_ESPECIE"), Texto(r.especie, 4)).valor(S("AVITM_EMBALAGEM"), Texto(TextoContagem(r.quantidade), 4));
    return chaveEscopo(c, "AVITM", r.codigo, e).sql();
}

QString AlteraFiscal(const RegistroItem &r)
{
    return Comando::alteracao(S("VNDADFIT"))
        .valor(S("ADFIT_FAM_VENDA"), Texto(r.familiaVendas, 10))
        .valor(S("ADFIT_COD_EXTERNO"), Texto(r.codigoExterno, 16))
        .valor(S("ADFIT_COD_BARRAS"), Texto(r.codigoBarras, 16))
        .valor(S("ADFIT_PESO_LIQUIDO"), Quantidade(r.pesoLiquido))
        .valor(S("ADFIT_PESO_BRUTO"), Quantidade(r.pesoBruto))
        .onde(S("ADFIT_COD_ITEM"), Texto(r.codigo, 16))
        .sql();
}

// --- reads ----------------------------------------------------------------------------------

QString LeituraItem(const QString &codigo)
{
    // Reads every column, so the caller picks its fields by name.
    return Comando::selecao(S("*"), S("ENGAITCD")).onde(S("AITCD_COD_ITEM"), Texto(codigo, 16)).sql();
}

QString LeituraEngenharia(const QString &codigo, const Escopo &e)
{
    Comando c = Comando::selecao(S("*"), S("ENGAITDT"));
    // The key covers company, unit and code, so the ORDER BY only matters if more than one row
    // shares it.
    return chaveEscopo(c, "AITDT", codigo, e).resto(S("ORDER BY AITDT_COD_ITEM")).sql();   // sql-check: safe (chaveEscopo takes the code through Texto)
}

QString LeituraPlanejamento(const QString &codigo, const Escopo &e)
{
    Comando c = Comando::selecao(S("*"), S("ADMAPEST"));
    return chaveEscopo(c, "APEST", codigo, e).resto(S("ORDER BY APEST_COD_ITEM")).sql();   // sql-check: safe (chaveEscopo takes the code through Texto)
}

QString LeituraVendas(const QString &codigo, const Escopo &e)
{
    Comando c = Comando::selecao(S("*"), S("VNDAVITM"));
    return chaveEscopo(c, "AVITM", codigo, e).resto(S("ORDER BY AVITM_COD_ITEM")).sql();   // sql-check: safe (chaveEscopo takes the code through Texto)
}

QString LeituraFiscal(const QString &codigo)
{
    return Comando::selecao(S("*"), S("VNDADFIT"))
        .onde(S("ADFIT_COD_ITEM"), Texto(codigo, 16))
        .resto(S("ORDER BY ADFIT_COD_ITEM"))
        .sql();
}

QString LeituraVizinhoItem(bool proximo, const QString &codigo)
{
    // The strict comparison skips the current code, and the ordering puts the nearest code first.
    // There is no row past the first or last item.
    return Comando::selecao(S("*"), S("ENGAITCD"))
        .onde(S("AITCD_COD_ITEM"), proximo ? Op::Maior : Op::Menor, Texto(codigo, 16))
        .resto(proximo ? S("ORDER BY AITCD_COD_ITEM") : S("ORDER BY AITCD_COD_ITEM DESC"))
        .sql();
}

// --- delete ---------------------------------------------------------------------------------

QStringList GuardasExclusaoItem(const QString &codigo, const Escopo &e)
{
    QStringList out;
    // SUM over no matching rows yields NULL, which ExcluiItem counts as zero.
    out << Comando::selecao(S("SUM(NRO_REG_TABELA) AS TITULOS"), S("VIEWDELITEM"))
               .onde(S("CODIGOEMP"), Texto(e.empresa, 2))
               .onde(S("CODIGOUNIDADE"), Texto(e.unidade, 8))
               .onde(S("CODIGOITEM"), Texto(codigo, 16))
               .sql();
    // These four tables share the column names EMPRESA, UNIDADE and COD_ITEM, so one loop builds
    // their counts.
    for (const char *tabela : {"ORDEMEXPNF", "ORDEMEXPVOL", "VERATENDIMENTO", "VERATENDIMENTODET"})
        out << Comando::selecao(S("COUNT(*) AS TITULOS"), QString::fromLatin1(tabela))
                   .onde(S("EMPRESA"), Texto(e.empresa, 2))
                   .onde(S("UNIDADE"), Texto(e.unidade, 8))
                   .onde(S("COD_ITEM"), Texto(codigo, 16))
                   .sql();
    // Without foreign keys these rows would outlive the item master: the delete waits for them.
    for (const auto &[tabela, prefixo] : {std::pair{"ENGAITDT", "AITDT"}, std::pair{"ADMAPEST", "APEST"},
                                           std::pair{"VNDAVITM", "AVITM"}}) {
        const QString p = QString::fromLatin1(prefixo);
        // The company-and-unit condition is built on its own so that it can be negated as a whole.
        // For example, deleting in unit "A" while ADMAPEST still holds the item in unit "B" counts
        // 1, and the delete stops as Associado.
        const QString desteEscopo = Condicoes()
                                        .onde(p + S("_EMPRESA"), Texto(e.empresa, 2))
                                        .onde(p + S("_UNIDADE"), Texto(e.unidade, 8))
                                        .sql();
        out << Comando::selecao(S("COUNT(*) AS TITULOS"), QString::fromLatin1(tabela))
                   .onde(p + S("_COD_ITEM"), Texto(codigo, 16))
                   .ondeExpressao(S("NOT (") + desteEscopo + S(")"))
                   .sql();
    }
    return out;
}

QStringList Exclusoes(const QString &codigo, const Escopo &e)
{
    QStringList out;
    // The dependent rows go first and the master ENGAITCD row last: fiscal, then sales, planning
    // and engineering of this scope only, then the master.
    out << Comando::exclusao(S("VNDADFIT")).onde(S("ADFIT_COD_ITEM"), Texto(codigo, 16)).sql();
    for (const auto &[tabela, prefixo] : {std::pair{"VNDAVITM", "AVITM"}, std::pair{"ADMAPEST", "APEST"},
                                           std::pair{"ENGAITDT", "AITDT"}}) {
        Comando c = Comando::exclusao(QString::fromLatin1(tabela));
        out << chaveEscopo(c, prefixo, codigo, e).sql();
    }
    out << Comando::exclusao(S("ENGAITCD")).onde(S("AITCD_COD_ITEM"), Texto(codigo, 16)).sql();
    return out;
}

DesfechoExclusao ExcluiItem(dao::Database &db, const QString &codigo, const Escopo &e, const QString &matricula,
                            const std::function<void()> &aposBloqueio)
{
    try {
        // Executed before any Transaction is opened, so the lock row is committed on its own and
        // other stations see it while the guards and deletes run.
        db.execute(InsercaoBloqueioItem(codigo, matricula, ProgramaCadastroItens).sql());
    } catch (const dao::DaoError &erro) {
        // A posting's row holds the key, or its insert of it is not committed yet.
        if (erro.isDuplicateKey() || erro.isLocked())
            return DesfechoExclusao::Bloqueado;
        // Any other failure propagates. No lock row was taken, so there is nothing to release.
        throw;
    }
    // Released at every end; a release that fails on the way out of an error is passed over (the
    // user's next login deletes the row).
    struct Liberacao {
        dao::Database &db;
        QString sql;
        // Marks that the explicit release was attempted, so the destructor does not run the delete
        // again.
        bool feita = false;
        void libera()
        {
            // Set before execute, so a failing explicit release throws to the caller and is not
            // retried by the destructor.
            feita = true;
            db.execute(sql);
        }
        ~Liberacao()
        {
            // Reached without the flag only when leaving early, by an exception or a return
            // between here and the explicit release.
            if (feita)
                return;
            try {
                db.execute(sql);
            } catch (...) {
            }
        }
    } liberacao{db, ExclusaoBloqueioItem(codigo, matricula, ProgramaCadastroItens).sql()};

    // A suite server whose GRLALOCK lacks the unique key lets two rows of the item in: the delete
    // gives way. With the key, the insert was the test.
    if (!TravasComChaveUnica(db)) {
        // Counts this item's lock rows. More than one means another station inserted its own row
        // as well. This station then releases its row and gives way, and the other station's
        // delete or posting goes on.
        const dao::Recordset linhas = db.openRecordset(
            Comando::selecao(S("COUNT(*) AS N"), S("GRLALOCK")).onde(CondicoesBloqueioItem(codigo)).sql());
        if (!linhas.eof() && linhas.value(0).toLongLong() > 1) {
            liberacao.libera();
            return DesfechoExclusao::Bloqueado;
        }
    }
    // Runs with the lock held and before any guard is read.
    if (aposBloqueio)
        aposBloqueio();

    DesfechoExclusao desfecho = DesfechoExclusao::Excluido;
    {
        // The transaction is committed only on the Excluido path. Leaving this block after a guard
        // hit, or through an exception, does not commit the deletes.
        dao::Transaction t(db);
        for (const QString &sql : GuardasExclusaoItem(codigo, e)) {
            const dao::Recordset rs = db.openRecordset(sql);
            // An empty recordset, a NULL and a zero all pass. Any other count marks the item as
            // still referenced.
            if (!rs.isEmpty() && !rs.isNull(S("TITULOS")) && !Decimal::deValor(rs.value(S("TITULOS"))).ehZero()) {
                desfecho = DesfechoExclusao::Associado;
                // The first referenced guard decides the outcome, so the remaining counts are not
                // read.
                break;
            }
        }
        if (desfecho == DesfechoExclusao::Excluido) {
            for (const QString &sql : Exclusoes(codigo, e))
                db.execute(sql);
            t.commit();
        }
    }
    // Released explicitly rather than by the destructor, so a failing release reaches the caller
    // instead of being swallowed.
    liberacao.libera();
    return desfecho;
}

// --- operation log --------------------------------------------------------------------------

QString InsereLog(const QString &codigo, const QString &operacao, const Escopo &e, const QString &matricula,
                  const QDateTime &servidor)
{
    // The first eight characters go to ALOGI_DATA and the rest, padded to 10, to ALOGI_HORA. The
    // appended "0000" lengthens the time part, and the date and the time come from the one server
    // reading.
    const QString carimbo = TextoDataHoraDigitos(servidor) + S("0000");
    return Comando::insercao(S("LOGALOGI"))
        .valor(S("ALOGI_EMPRESA"), Texto(e.empresa, 2))
        .valor(S("ALOGI_UNIDADE"), Texto(e.unidade, 8))
        .valor(S("ALOGI_MATRICULA"), Texto(matricula, 15))
        .valor(S("ALOGI_DATA"), Texto(carimbo.left(8), 8))
        .valor(S("ALOGI_HORA"), Texto(carimbo.mid(8), 10))
        .valor(S("ALOGI_OPERACAO"), Texto(operacao, 1))
        .valor(S("ALOGI_COD_ITEM"), Texto(codigo, 16))
        .sql();
}

QString LeituraLog(const QString &codigo, const Escopo &e)
{
    // DISTINCT collapses repeated log rows. There is no ORDER BY.
    return Comando::selecao(S("DISTINCT ALOGI_DATA, ALOGI_HORA, ALOGI_Operacao, ALOGI_Matricula"), S("LOGALOGI"))
        .onde(S("ALOGI_EMPRESA"), Texto(e.empresa, 2))
        .onde(S("ALOGI_UNIDADE"), Texto(e.unidade, 8))
        .onde(S("ALOGI_COD_ITEM"), Texto(codigo, 16))
        .sql();
}

// --- result grid ----------------------------------------------------------------------------

QString ConsultaItens(const Escopo &e)
{
    // Joins through the WHERE clause, so an item that lacks any of the five rows in this company
    // and unit is left out. Only VNDAVITM is filtered by company and unit, and the engineering and
    // planning rows are tied to it column by column.
    return Comando::selecao(
               S("AITCD_COD_ITEM AS CodigoItem, AITCD_DESCRICAO AS Descricao, AITCD_COD_PONTE AS CodPonte, "
                 "AITCD_COMMC_CODE AS ComcCode, AITDT_PROCEDENCIA AS Procedencia, AITCD_STS_DOCUM AS Status, "
                 "AITCD_UNID_MEDIDA AS UnidMedida, AITCD_PESO AS PesoEstq, AITCD_VOLUME AS VolumeEstq, "
                 "AITCD_DESC_EMB AS Armazenagem, APEST_PALLET AS Pallet, AITCD_AREA AS Area, "
                 "ADFIT_FAM_VENDA AS FamVendas, ADFIT_COD_BARRAS AS CodBarras, ADFIT_COD_EXTERNO AS CodExterno, "
                 "AVITM_ESPECIE AS Especie, AVITM_EMBALAGEM AS QtdEmb, ADFIT_PESO_LIQUIDO AS PesoLiq, "
                 "ADFIT_PESO_BRUTO AS PesoBruto"),
               S("ENGAITCD, ENGAITDT, ADMAPEST, VNDAVITM, VNDADFIT"))
        .ondeExpressao(S("AITCD_COD_ITEM = AVITM_COD_ITEM"))
        .onde(S("AVITM_EMPRESA"), Texto(e.empresa, 2))
        .onde(S("AVITM_UNIDADE"), Texto(e.unidade, 8))
        .ondeExpressao(S("AITCD_COD_ITEM = ADFIT_COD_ITEM"))
        .ondeExpressao(S("AITDT_EMPRESA = AVITM_EMPRESA AND AITDT_UNIDADE = AVITM_UNIDADE AND AITDT_COD_ITEM = AVITM_COD_ITEM"))
        .ondeExpressao(S("APEST_EMPRESA = AVITM_EMPRESA AND APEST_UNIDADE = AVITM_UNIDADE AND APEST_COD_ITEM = AVITM_COD_ITEM"))
        .resto(S("ORDER BY AITCD_COD_ITEM"))
        .sql();
}

const DefinicaoCodigo &Definicao(TabelaCodigo t)
{
    // Indexed by the enum's value, so the rows must stay in the order TabelaCodigo declares:
    // Commodity, Procedencia, Status, Unidade, FamiliaVendas, Especie. Each enumerator needs a row
    // at its position.
    static const DefinicaoCodigo defs[] = {
        {"GRLACOMC", "ACOMC_COD_COMC", 10, "ACOMC_DESCR_COMC"},
        {"GRLAPROC", "APROC_CODIGO", 1, "APROC_DESCRICAO"},
        {"GRLASTDC", "ASTDC_CODIGO", 2, "ASTDC_DESC_ABREV"},
        {"GRLAUNIM", "AUNIM_CODIGO", 4, "AUNIM_DESC_ABREV"},
        {"GRLAFAVE", "AFAVE_CODIGO", 10, "AFAVE_DESCRICAO"},
        {"GRLAESVO", "AESVO_ESPECIE", 4, "AESVO_ABREVIADA"},
    };
    return defs[int(t)];
}

QString LeituraCodigo(TabelaCodigo t, const QString &codigo)
{
    const DefinicaoCodigo &d = Definicao(t);
    QString colunas;
    // Commodity, status and package kind read extra columns. The other tables read only their key
    // and description.
    switch (t) {
    case TabelaCodigo::Commodity:
        colunas = S("ACOMC_COD_COMC, ACOMC_DESCR_COMC, ACOMC_DESEMB_COMC, ACOMC_RECUPER_COMC, ACOMC_ABREV_COMC, "
                    "ACOMC_COMP_CUSTO, ACOMC_COMPRADOR, ACOMC_COORDENADOR, ACOMC_PLANEJADOR");
        break;
    case TabelaCodigo::Status:
        colunas = S("ASTDC_CODIGO, ASTDC_DESC_ABREV, ASTDC_INATIVO");
        break;
    case TabelaCodigo::Especie:
        colunas = S("AESVO_ESPECIE, AESVO_ABREVIADA, AESVO_PESO");
        break;
    default:
        colunas = QString::fromLatin1(d.chave) + S(", ") + QString::fromLatin1(d.descricao);
        break;
    }
    return Comando::selecao(colunas, QString::fromLatin1(d.tabela))
        .onde(QString::fromLatin1(d.chave), Texto(codigo, d.largura))
        .sql();
}

QString ListaCodigos(TabelaCodigo t)
{
    const DefinicaoCodigo &d = Definicao(t);
    // Built by concatenation from the fixed table definition, without any caller text. ORDER BY 1
    // sorts by code.
    return S("SELECT ") + QString::fromLatin1(d.chave) + S(" AS Codigo, ") + QString::fromLatin1(d.descricao)
        + S(" AS Nome FROM ") + QString::fromLatin1(d.tabela) + S(" ORDER BY 1");
}

// The item pick list, with the same Codigo and Nome aliases as the code-table lists.
QString ListaItens() { return S("SELECT AITCD_COD_ITEM AS Codigo, AITCD_DESCRICAO AS Nome FROM ENGAITCD ORDER BY 1"); }

}   // namespace zq::itens
