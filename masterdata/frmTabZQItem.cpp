/*
 * Item register: the item master row plus engineering, stock-planning and sales rows scoped to the
 * logged company and the base unit read at opening (escopo), and a fiscal row keyed by item code
 * alone. Loading an item reads the master, then each side table in turn, quietly re-running the
 * code checks that fill the description labels. The commodity check also sets the buyer,
 * coordinator and planner members, which are written with the item. grava builds insert and change
 * writes itself across several transactions; a delete goes through itens::ExcluiItem. A query grid
 * lists the items, and picking a row copies its cells into the fields.
 */
#include "masterdata/frmTabZQItem.h"

#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Botoes.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/EstadoTelas.h"
#include "core/forms/Mensagens.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/Consultas.h"
#include "masterdata/frmGridLogItem.h"

#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace zq {

namespace {

using itens::TabelaCodigo;

// Display format of the weight, volume, area and package-weight fields and of the grid's decimal
// columns.
const QString FormatoDecimal = QStringLiteral("##,###,##0.000");
const QString FormatoContagem = QStringLiteral("#,##0");
// The largest value checaDecimal accepts.
const Decimal MaximoDecimal = Decimal(922337203685477LL);
// Pallet and package counts run from 0 to 9999.
const Decimal MaximoContagem = Decimal(9999);

// Sort-key formats without group separators, so the hidden keys read as plain numbers when the
// grid sorts.
const QString FormatoChave = QStringLiteral("#######0.000");
const QString FormatoChaveContagem = QStringLiteral("###0");

// Zero in the display format; limpaCampos and the side-table loads reset the number fields to
// this.
QString Zero3() { return Decimal().formata(FormatoDecimal); }

// The result grid's columns (with the grid, below).
const TabelaColunas &tabelaItens();

// A number column of a row as the fields show it.
QString Decimal3(const dao::Recordset &rs, const char *coluna)
{
    // A number column of the record, formatted as the fields show it.
    return Decimal::deValor(rs.value(QString::fromLatin1(coluna))).formata(FormatoDecimal);
}

QString Texto(const dao::Recordset &rs, const char *coluna) { return rs.text(QString::fromLatin1(coluna)); }

}   // namespace

frmTabZQItem::frmTabZQItem(QWidget *parent) : JanelaCadastro(parent)
{
    ui.setupUi(this);
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Cadastro de Itens"), EmpresaNaLegenda::Abreviada);
        // Read once; the base unit stays fixed for the window's lifetime and is part of every
        // scoped read and write.
        m_unidadeBase = ObtemUnidadeBase();
    }
    DesabilitaManutencao(this);

    // The list SQL is built here, once, so each selector's query is fixed at construction.
    const auto lista = [](const char *titulo, QString sql) {
        return [t = QString::fromUtf8(titulo), sql = std::move(sql)] { AbreListaEscolha(t, sql); };
    };
    // Free-text fields: no check, the default next field, and quotes stripped on leaving.
    const auto livre = [this](QLineEdit *c) {
        campo(c).proximo().aoSair([c] { c->setText(TiraAspas(c->text())); });
    };

    chave(ui.txtCódigoItem)
        .proximo({ui.txtDescrição})
        .seletor(lista("Selecione um Código de Item", itens::ListaItens()));
    livre(ui.txtDescrição);
    livre(ui.txtCódigoPonte);
    livre(ui.txtCódigoBarras);
    livre(ui.txtCódigoExterno);
    // Every code field runs through checaCodigo with its own blank and unknown-code messages; a
    // blank code is always refused.
    campo(ui.txtComcCode)
        .checa([this](ModoValidacao) {
            return checaCodigo(TabelaCodigo::Commodity, ui.txtComcCode, ui.lblDescComcCode,
                               QStringLiteral("Código de Commodity Code inválido. Não pode estar em branco."),
                               QStringLiteral("Código de Commodity Code não cadastrado. Verifique e corrija"));
        })
        .seletor(lista("Selecione um Código de Commodity Code", itens::ListaCodigos(TabelaCodigo::Commodity)));
    campo(ui.txtProcedencia)
        .checa([this](ModoValidacao) {
            return checaCodigo(TabelaCodigo::Procedencia, ui.txtProcedencia, ui.lblDescProcedencia,
                               QStringLiteral("Código de Procedência inválido. Não pode estar em branco."),
                               QStringLiteral("Código de Procedência não cadastrado. Verifique e corrija"));
        })
        .seletor(lista("Selecione uma Procedência", itens::ListaCodigos(TabelaCodigo::Procedencia)));
    campo(ui.txtStatus)
        .checa([this](ModoValidacao) {
            return checaCodigo(TabelaCodigo::Status, ui.txtStatus, ui.lblNomeStatus,
                               QStringLiteral("Código de Status inválido. Não pode estar em branco."),
                               QStringLiteral("Código do Status não cadastrado. Verifique e corrija"));
        })
        .seletor(lista("Selecione um Status", itens::ListaCodigos(TabelaCodigo::Status)));
    campo(ui.txtUnidMedida)
        .checa([this](ModoValidacao) {
            return checaCodigo(TabelaCodigo::Unidade, ui.txtUnidMedida, ui.lblDescUnidMedida,
                               QStringLiteral("Unidade de Medida inválida. Não pode estar em branco."),
                               QStringLiteral("Unidade de Medida não cadastrada. Verifique e corrija"));
        })
        .seletor(lista("Selecione uma Unidade de Medida", itens::ListaCodigos(TabelaCodigo::Unidade)));
    // Weight, volume and area take a non-negative decimal up to MaximoDecimal.
    campo(ui.txtPesoEstq).checa([this](ModoValidacao) { return checaDecimal(ui.txtPesoEstq); });
    campo(ui.txtVolumeEstq).checa([this](ModoValidacao) { return checaDecimal(ui.txtVolumeEstq); });
    campo(ui.txtArea).checa([this](ModoValidacao) { return checaDecimal(ui.txtArea); });
    campo(ui.txtFamiliaVendas)
        .checa([this](ModoValidacao) {
            return checaCodigo(TabelaCodigo::FamiliaVendas, ui.txtFamiliaVendas, ui.lblDescFamiliaVendas,
                               QStringLiteral("Código de Família de Vendas inválido. Não pode estar em branco."),
                               QStringLiteral("Código de Família de Vendas não cadastrado. Verifique e corrija"));
        })
        .seletor(lista("Selecione um Código de Família de Vendas", itens::ListaCodigos(TabelaCodigo::FamiliaVendas)));
    // Pallet and package quantity take whole counts; see checaContagem.
    campo(ui.txtPallet).checa([this](ModoValidacao) { return checaContagem(ui.txtPallet); });
    livre(ui.txtEmbalagem);
    campo(ui.txtEspecie)
        .checa([this](ModoValidacao) {
            return checaCodigo(TabelaCodigo::Especie, ui.txtEspecie, ui.lblDescEspecie,
                               QStringLiteral("Código de Espécie de Embalagem inválido. Não pode estar em branco."),
                               QStringLiteral("Código de Espécie de Embalagem não cadastrado. Verifique e corrija"));
        })
        .seletor(lista("Selecione um código de especie de embalagem", itens::ListaCodigos(TabelaCodigo::Especie)));
    campo(ui.txtQuantidade).checa([this](ModoValidacao) { return checaContagem(ui.txtQuantidade); });
    campo(ui.txtPesoLiquido).checa([this](ModoValidacao) { return checaDecimal(ui.txtPesoLiquido); });
    campo(ui.txtPesoBruto)
        .checa([this](ModoValidacao) { return checaDecimal(ui.txtPesoBruto); })
        .proximo({ui.cmdIncluir, ui.cmdAlterar, ui.cmdFim});
    // The package weight has no check of its own; the species check and carregaVendas set it.
    campo(ui.txtPesoEmbalagem).foco(EstiloFoco::Nenhum);

    ligaBotoes();
    // Connects a button to a member function given by pointer.
    const auto liga = [this](QPushButton *b, void (frmTabZQItem::*acao)()) { conecta(b, [this, acao] { (this->*acao)(); }); };
    liga(ui.cmdLog, &frmTabZQItem::MostraLog);
    liga(ui.cmdConsulta, &frmTabZQItem::ConsultaItens);

    // The grid's sort rules, as its columns declare them.
    Grade &g = *ui.grdconsulta;
    // Sort rules come from the same table that ConsultaItens fills.
    tabelaItens().defineOrdenacao(g);
    // A picked row goes through entregaLinha.
    ligaGrade(&g, [this](int linha) { entregaLinha(linha); });
}

// The logged company and the base unit read in the constructor.
itens::Escopo frmTabZQItem::escopo() const { return {sessao().EmpresaLogada, m_unidadeBase}; }

// --- key --------------------------------------------------------------------------------------

bool frmTabZQItem::preparaChave(ModoValidacao)
{
    // Only a blank code is refused; anything else is normalised by CodigoItem and written back.
    if (ui.txtCódigoItem->text().trimmed().isEmpty())
        return falha(QStringLiteral("Código de Item inválido, não pode estar em branco"));
    ui.txtCódigoItem->setText(itens::CodigoItem(ui.txtCódigoItem->text()));
    return true;
}

QString frmTabZQItem::leituraChave() const { return itens::LeituraItem(ui.txtCódigoItem->text()); }

void frmTabZQItem::mostraRegistro(const dao::Recordset &rs)
{
    Ampulheta ampulheta;
    const QString codigo = Texto(rs, "AITCD_COD_ITEM");
    ui.txtCódigoItem->setText(codigo);
    // Descriptions lose trailing blanks; codes keep the master's text as stored.
    ui.txtDescrição->setText(SemBrancosFinais(Texto(rs, "AITCD_DESCRICAO")));
    ui.txtComcCode->setText(Texto(rs, "AITCD_COMMC_CODE"));
    ui.txtCódigoPonte->setText(Texto(rs, "AITCD_COD_PONTE"));
    ui.txtStatus->setText(Texto(rs, "AITCD_STS_DOCUM"));
    ui.txtUnidMedida->setText(Texto(rs, "AITCD_UNID_MEDIDA"));
    ui.txtPesoEstq->setText(Decimal3(rs, "AITCD_PESO"));
    ui.txtVolumeEstq->setText(Decimal3(rs, "AITCD_VOLUME"));
    ui.txtArea->setText(Decimal3(rs, "AITCD_AREA"));
    ui.txtEmbalagem->setText(SemBrancosFinais(Texto(rs, "AITCD_DESC_EMB")));

    // Engineering and planning are read before the commodity check, whose own values then replace
    // the buyer, coordinator and planner they set.
    carregaEngenharia(codigo);
    carregaPlanejamento(codigo);
    // Quiet checks: they fill the description labels; a stale code shows its message and the
    // load goes on. The commodity's buyer, coordinator and planner replace those just read.
    valida(ui.txtComcCode, ModoValidacao::Silencioso);
    valida(ui.txtStatus, ModoValidacao::Silencioso);
    valida(ui.txtUnidMedida, ModoValidacao::Silencioso);
    carregaVendas(codigo);
    carregaFiscal(codigo);
}

void frmTabZQItem::carregaEngenharia(const QString &codigo)
{
    const dao::Recordset rs = sessao().banco().openRecordset(itens::LeituraEngenharia(codigo, escopo()));
    // Without an engineering row for this scope, the procedence and its label are cleared. The
    // buyer and coordinator keep their earlier values until the commodity check below clears them.
    if (rs.isEmpty()) {
        ui.txtProcedencia->clear();
        ui.lblDescProcedencia->clear();
        return;
    }
    ui.txtProcedencia->setText(Texto(rs, "AITDT_PROCEDENCIA"));
    m_comprador = Texto(rs, "AITDT_COMPRADOR");
    m_coordenador = Texto(rs, "AITDT_COORDENADOR");
    // The quiet check pads the procedence and fills its label.
    valida(ui.txtProcedencia, ModoValidacao::Silencioso);
}

void frmTabZQItem::carregaPlanejamento(const QString &codigo)
{
    const dao::Recordset rs = sessao().banco().openRecordset(itens::LeituraPlanejamento(codigo, escopo()));
    if (rs.isEmpty()) {
        ui.txtPallet->clear();   // empty, not "0": a change needs a count typed first
        return;
    }
    ui.txtPallet->setText(Texto(rs, "APEST_PALLET"));
    // The planner is held here, but the commodity check in mostraRegistro then overwrites it.
    m_planejador = Texto(rs, "APEST_PLANEJADOR");
    valida(ui.txtPallet, ModoValidacao::Silencioso);
}

void frmTabZQItem::carregaVendas(const QString &codigo)
{
    const dao::Recordset rs = sessao().banco().openRecordset(itens::LeituraVendas(codigo, escopo()));
    // With no sales row, the species is blank, the package weight is zero and the quantity is "0".
    if (rs.isEmpty()) {
        ui.txtEspecie->clear();
        ui.lblDescEspecie->clear();
        ui.txtPesoEmbalagem->setText(Zero3());
        ui.txtQuantidade->setText(QStringLiteral("0"));
        return;
    }
    ui.txtEspecie->setText(Texto(rs, "AVITM_ESPECIE"));
    // The package quantity is read from text and shown as a whole count; a fraction is dropped.
    ui.txtQuantidade->setText(TextoParaNumero(Texto(rs, "AVITM_EMBALAGEM")).truncado(0).formata(FormatoContagem));
    // The species check sets the package weight from the species row, or leaves it at zero.
    valida(ui.txtEspecie, ModoValidacao::Silencioso);
}

void frmTabZQItem::carregaFiscal(const QString &codigo)
{
    const dao::Recordset rs = sessao().banco().openRecordset(itens::LeituraFiscal(codigo));
    // A missing fiscal row clears the sales family, the barcode and the external code, and zeros
    // both weights.
    if (rs.isEmpty()) {
        ui.txtFamiliaVendas->clear();
        ui.lblDescFamiliaVendas->clear();
        ui.txtCódigoBarras->clear();
        ui.txtCódigoExterno->clear();
        ui.txtPesoLiquido->setText(Zero3());
        ui.txtPesoBruto->setText(Zero3());
        return;
    }
    ui.txtFamiliaVendas->setText(Texto(rs, "ADFIT_FAM_VENDA"));
    ui.txtCódigoBarras->setText(Texto(rs, "ADFIT_COD_BARRAS"));
    ui.txtCódigoExterno->setText(Texto(rs, "ADFIT_COD_EXTERNO"));
    ui.txtPesoLiquido->setText(Decimal3(rs, "ADFIT_PESO_LIQUIDO"));
    ui.txtPesoBruto->setText(Decimal3(rs, "ADFIT_PESO_BRUTO"));
    valida(ui.txtFamiliaVendas, ModoValidacao::Silencioso);
}

// --- field checks -------------------------------------------------------------------------

bool frmTabZQItem::checaCodigo(TabelaCodigo tabela, QLineEdit *campo, QLabel *descricao, const QString &branco,
                               const QString &naoCadastrado)
{
    // The label is cleared first, so any refusal leaves it blank.
    descricao->clear();
    // For a commodity, the three responsible persons are cleared before the lookup. Only a found
    // commodity refills them, from its own row.
    if (tabela == TabelaCodigo::Commodity) {
        m_comprador.clear();
        m_coordenador.clear();
        m_planejador.clear();
    }
    // For a species, the package weight goes back to zero before the lookup.
    if (tabela == TabelaCodigo::Especie)
        ui.txtPesoEmbalagem->setText(Zero3());
    if (campo->text().trimmed().isEmpty())
        return falha(branco);
    const itens::DefinicaoCodigo &d = itens::Definicao(tabela);
    // The code is padded to the table's width before the lookup and stays padded in the field, the
    // form that writes store.
    campo->setText(PreencheTexto(campo->text(), d.largura));
    const dao::Recordset rs = sessao().banco().openRecordset(itens::LeituraCodigo(tabela, campo->text()));
    if (rs.isEmpty())
        return falha(naoCadastrado);
    // The label takes the description column named by the table's definition.
    descricao->setText(rs.text(QString::fromLatin1(d.descricao)));
    if (tabela == TabelaCodigo::Commodity) {
        m_comprador = Texto(rs, "ACOMC_COMPRADOR");
        m_planejador = Texto(rs, "ACOMC_PLANEJADOR");
        m_coordenador = Texto(rs, "ACOMC_COORDENADOR");
    }
    // A species without a weight keeps the zero set above.
    if (tabela == TabelaCodigo::Especie && !rs.isNull(QStringLiteral("AESVO_PESO")))
        ui.txtPesoEmbalagem->setText(Decimal3(rs, "AESVO_PESO"));
    return true;
}

// Numbers are read as the fields show them ("1.234,567", "12,5"): anything else is refused.
bool frmTabZQItem::checaDecimal(QLineEdit *campo)
{
    const std::optional<Decimal> v = Decimal::leRegional(campo->text());
    // Refusal covers unreadable text, negatives and values above MaximoDecimal. The message box is
    // the simple kind and no field is named for the focus.
    if (!v || v->ehNegativo() || *v > MaximoDecimal)
        return falha(QStringLiteral("Valor inválido, verifique e corrija"), nullptr, TipoCaixa::Simples);
    // Accepted values are rewritten in the display format, three decimals with grouping.
    campo->setText(v->formata(FormatoDecimal));
    return true;
}

bool frmTabZQItem::checaContagem(QLineEdit *campo)
{
    const std::optional<Decimal> v = Decimal::leRegional(campo->text());
    if (!v || v->ehNegativo() || *v > MaximoContagem)
        return falha(QStringLiteral("Quantidade inválida, verifique e corrija"), nullptr, TipoCaixa::Simples);
    // Fractions are dropped after the range test. For example, "12,7" reads as 12.7, passes
    // because 12.7 ≤ 9999, and is shown as "12".
    campo->setText(v->truncado(0).formata(FormatoContagem));
    return true;
}

// --- clearing and browsing ------------------------------------------------------------------

void frmTabZQItem::limpaCampos()
{
    // The key is not in these lists, so it keeps its text.
    for (QLineEdit *c : {ui.txtDescrição, ui.txtCódigoPonte, ui.txtCódigoBarras, ui.txtCódigoExterno, ui.txtComcCode,
                         ui.txtProcedencia, ui.txtStatus, ui.txtUnidMedida, ui.txtFamiliaVendas, ui.txtEspecie,
                         ui.txtEmbalagem})
        c->clear();
    for (QLabel *l : {ui.lblDescComcCode, ui.lblDescProcedencia, ui.lblNomeStatus, ui.lblDescUnidMedida,
                      ui.lblDescFamiliaVendas, ui.lblDescEspecie})
        l->clear();
    // Number fields go back to a formatted zero and the two counts to "0", so a cleared window
    // passes the number checks as it stands.
    for (QLineEdit *c : {ui.txtPesoEstq, ui.txtVolumeEstq, ui.txtArea, ui.txtPesoEmbalagem, ui.txtPesoLiquido, ui.txtPesoBruto})
        c->setText(Zero3());
    ui.txtPallet->setText(QStringLiteral("0"));
    ui.txtQuantidade->setText(QStringLiteral("0"));
}

// The code is normalised for browsing without being written back to the field.
QString frmTabZQItem::chaveNavegacao() { return itens::CodigoItem(ui.txtCódigoItem->text()); }

QString frmTabZQItem::leituraVizinho(Sentido sentido, const QString &chave, bool) const
{
    // Neighbours are looked up by item code alone; the scope is not involved.
    return itens::LeituraVizinhoItem(sentido == Sentido::Proximo, chave);
}

JanelaCadastro::Limite frmTabZQItem::limite(Sentido sentido) const
{
    // Lower-case codes sort above sixteen "Z" and stay beyond the wrap of "A&nterior".
    if (sentido == Sentido::Proximo)
        return {QString(16, QLatin1Char(' ')), false, false};
    return {QString(16, QLatin1Char('Z')), false, false};
}

// --- writes ---------------------------------------------------------------------------------

bool frmTabZQItem::ValidaCampos()
{
    // Free texts are padded to the widths they are stored at: 55 for the description, 16 for each
    // extra code and 40 for storage.
    for (const auto &[texto, largura] : {std::pair{ui.txtDescrição, 55}, std::pair{ui.txtCódigoPonte, 16},
                                         std::pair{ui.txtCódigoBarras, 16}, std::pair{ui.txtCódigoExterno, 16},
                                         std::pair{ui.txtEmbalagem, 40}})
        texto->setText(PreencheTexto(texto->text(), largura));
    // Every checked field is replayed quietly in this order; the first refusal stops the write.
    return consisteCampos({ui.txtCódigoItem, ui.txtComcCode, ui.txtProcedencia, ui.txtStatus, ui.txtUnidMedida,
                           ui.txtPesoEstq, ui.txtVolumeEstq, ui.txtFamiliaVendas, ui.txtPallet, ui.txtArea,
                           ui.txtEspecie, ui.txtQuantidade, ui.txtPesoLiquido, ui.txtPesoBruto},
                          ModoValidacao::Silencioso);
}

itens::RegistroItem frmTabZQItem::registro() const
{
    // Number fields that cannot be read are written as zero.
    const auto numero = [](const QLineEdit *c) { return Decimal::leRegional(c->text()).value_or(Decimal()); };
    itens::RegistroItem r;
    r.codigo = itens::CodigoItem(ui.txtCódigoItem->text());
    r.codigoPonte = ui.txtCódigoPonte->text();
    r.descricao = ui.txtDescrição->text();
    r.unidMedida = ui.txtUnidMedida->text();
    r.status = ui.txtStatus->text();
    r.comcCode = ui.txtComcCode->text();
    r.armazenagem = ui.txtEmbalagem->text();
    r.volume = numero(ui.txtVolumeEstq);
    r.peso = numero(ui.txtPesoEstq);
    r.area = numero(ui.txtArea);
    r.procedencia = ui.txtProcedencia->text();
    // The responsible persons come from the members the commodity check keeps, not from fields.
    r.comprador = m_comprador;
    r.coordenador = m_coordenador;
    r.planejador = m_planejador;
    r.pallet = numero(ui.txtPallet);
    r.especie = ui.txtEspecie->text();
    r.quantidade = numero(ui.txtQuantidade);
    r.familiaVendas = ui.txtFamiliaVendas->text();
    r.codigoExterno = ui.txtCódigoExterno->text();
    r.codigoBarras = ui.txtCódigoBarras->text();
    r.pesoLiquido = numero(ui.txtPesoLiquido);
    r.pesoBruto = numero(ui.txtPesoBruto);
    return r;
}

std::optional<bool> frmTabZQItem::existe(const QString &sql, Operacao op, ResultadoGravacao &r)
{
    try {
        // Any row in the result counts as existing.
        return !sessao().banco().openRecordset(sql).isEmpty();
    } catch (const std::exception &e) {
        // A read error is passed to the window's error handling. If ignored, the row counts as
        // absent, so an insert is chosen instead of an update. Otherwise the status is set and the
        // empty result tells the caller to stop.
        const Reacao reacao = TrataErro(e, tratamento(op));
        if (reacao == Reacao::Ignorado)
            return false;
        r.status = reacao == Reacao::Fatal ? StatusGravacao::Fatal : StatusGravacao::Recusado;
        return std::nullopt;
    }
}

bool frmTabZQItem::gravaSozinho(const QString &sql, Operacao op, ResultadoGravacao &r)
{
    // Sent in its own executa call. The status is replaced by this step's status, while the row
    // counts add to those already written.
    const ResultadoGravacao parcial = executa({sql}, op);
    r.status = parcial.status;
    r.linhas += parcial.linhas;
    return parcial.gravado();
}

// Insert and change: the item master with its engineering and stock-planning rows in one
// transaction (a lock or a duplicate key leaves all three as they were), the log once they are
// committed, then the sales row and the fiscal row, each in its own transaction; a refusal ends
// the write there and what was committed stays.
JanelaCadastro::ResultadoGravacao frmTabZQItem::grava(Operacao op)
{
    if (op == Operacao::Exclusao)
        return excluiItem();

    const itens::RegistroItem r = registro();
    const itens::Escopo e = escopo();
    ResultadoGravacao resultado;
    QStringList item;
    // An insert sends all three inserts without existence checks; a duplicate key fails the whole
    // group.
    if (op == Operacao::Inclusao) {
        item << itens::InsereItem(r) << itens::InsereEngenharia(r, e) << itens::InserePlanejamento(r, e);
    } else {
        // Another station may have deleted the item since it was shown: its rows are not written
        // back (the engineering and planning inserts would meet the missing master).
        const std::optional<bool> mestre = existe(itens::LeituraItem(r.codigo), op, resultado);
        if (!mestre)
            return resultado;
        if (!*mestre) {
            Aviso(itens::TextoItemNaoCadastrado);
            resultado.status = StatusGravacao::Recusado;
            return resultado;
        }
        // The buyer, coordinator and planner of rows that exist are kept.
        item << itens::AlteraItem(r);
        // An engineering or planning row missing for this scope is inserted during a change rather
        // than updated.
        const std::optional<bool> engenharia = existe(itens::LeituraEngenharia(r.codigo, e), op, resultado);
        if (!engenharia)
            return resultado;
        item << (*engenharia ? itens::AlteraEngenharia(r, e) : itens::InsereEngenharia(r, e));
        const std::optional<bool> planejamento = existe(itens::LeituraPlanejamento(r.codigo, e), op, resultado);
        if (!planejamento)
            return resultado;
        item << (*planejamento ? itens::AlteraPlanejamento(r, e) : itens::InserePlanejamento(r, e));
    }
    // The group's result replaces the status that the existence reads left.
    resultado = executa(item, op);
    if (!resultado.gravado())
        return resultado;
    // Only a fatal log failure stops the write here; any other log outcome goes on to the sales
    // and fiscal rows.
    if (registraLog(op).status == StatusGravacao::Fatal) {
        resultado.status = StatusGravacao::Fatal;
        return resultado;
    }

    const std::optional<bool> vendas = existe(itens::LeituraVendas(r.codigo, e), op, resultado);
    if (!vendas)
        return resultado;
    const QString sqlVendas = *vendas ? itens::AlteraVendas(r, e)
                                      : itens::InsereVendas(r, e, TextoDataHoraDigitos(DataHoraServidor()).left(8));
    if (!gravaSozinho(sqlVendas, op, resultado))
        return resultado;

    const std::optional<bool> fiscal = existe(itens::LeituraFiscal(r.codigo), op, resultado);
    if (!fiscal)
        return resultado;
    // The fiscal row's outcome is the last status in the result the caller receives.
    gravaSozinho(*fiscal ? itens::AlteraFiscal(r) : itens::InsereFiscal(r), op, resultado);
    return resultado;
}

// Delete: the guard and the deletes under the item's posting lock, in one transaction
// (itens::ExcluiItem); a reference or a posting under way refuses it with the window's text.
// Once the rows are gone, the log.
JanelaCadastro::ResultadoGravacao frmTabZQItem::excluiItem()
{
    const Operacao op = Operacao::Exclusao;
    ResultadoGravacao r;
    try {
        const itens::DesfechoExclusao d = itens::ExcluiItem(sessao().banco(), itens::CodigoItem(ui.txtCódigoItem->text()),
                                                            escopo(), sessao().MatriculaUsuario);
        // Every outcome other than Excluido, whichever it is, shows the same refusal text.
        if (d != itens::DesfechoExclusao::Excluido) {
            Aviso(textoExclusaoRecusada());
            r.status = StatusGravacao::Recusado;
            return r;
        }
    } catch (const std::exception &e) {
        // An error refuses the delete unless the handling calls it fatal; the log is skipped
        // either way.
        r.status = TrataErro(e, tratamento(op)) == Reacao::Fatal ? StatusGravacao::Fatal : StatusGravacao::Recusado;
        return r;
    }
    // The log is written only after the rows are gone.
    if (registraLog(op).status == StatusGravacao::Fatal)
        r.status = StatusGravacao::Fatal;
    return r;
}

QStringList frmTabZQItem::comandos(Operacao op)
{
    // Insert and change return no statements here, because grava writes those itself.
    if (op != Operacao::Exclusao)
        return {};
    return itens::Exclusoes(itens::CodigoItem(ui.txtCódigoItem->text()), escopo());
}

QStringList frmTabZQItem::comandosLog(Operacao op)
{
    const QString letra = op == Operacao::Inclusao ? QStringLiteral("I")
                        : op == Operacao::Alteracao ? QStringLiteral("A")
                                                    : QStringLiteral("E");
    return {itens::InsereLog(itens::CodigoItem(ui.txtCódigoItem->text()), letra, escopo(), sessao().MatriculaUsuario,
                             DataHoraServidor())};
}

QString frmTabZQItem::textoExclusaoRecusada() const
{
    return QStringLiteral("Existem informações associadas ao Item, não pode ser excluído.");
}

void frmTabZQItem::conclui(Operacao op, const ResultadoGravacao &resultado)
{
    // After a delete, done or refused, the window is cleared.
    if (op == Operacao::Exclusao)
        limpa();
    else
        JanelaCadastro::conclui(op, resultado);
}

// --- operation log --------------------------------------------------------------------------

void frmTabZQItem::MostraLog()
{
    // The title and SQL go into the shared screen state before the log dialog is built and run
    // modally.
    telas().TituloConsulta = QStringLiteral("Log de Operações do Código de Item");
    telas().SQLConsulta = itens::LeituraLog(itens::CodigoItem(ui.txtCódigoItem->text()), escopo());
    frmGridLogItem log(window());
    log.exec();
}

// --- result grid ----------------------------------------------------------------------------

namespace {

// The result grid's columns; after them the hidden sort keys of the weight, volume, area and
// pallet columns and of the package quantity and the two weights.
namespace colunaItem {
// These indexes must follow montaItens' column order, because entregaLinha reads the cells by
// them.
constexpr int Codigo = 0, Ponte = 1, Barras = 2, Externo = 3, Comc = 4, Procedencia = 5, Status = 6, UnidMedida = 7,
              Peso = 8, Volume = 9, Area = 10, Pallet = 11, Armazenagem = 12, FamVendas = 13, Especie = 14,
              QtdEmb = 15, PesoLiq = 16, PesoBruto = 17, Descricao = 18;
}   // namespace colunaItem

// The record's names of a row of the join: the query's own, a hidden key's led by "#".
QString chaveOrdenacao(const QString &campo) { return QLatin1Char('#') + campo; }

// Text columns by their text, case-sensitive, descending at the first click; number columns
// right-aligned (their titles at the top), by their hidden keys, ascending at the first click.
TabelaColunas montaItens()
{
    // Title and cell alignment are given separately; for example "U/M" has a centred title over
    // left-aligned cells.
    const auto texto = [](const char *titulo, Alinhamento titulos, Alinhamento alinhamento, const char *campo) {
        return ColunaConsulta{.titulos = {QString::fromUtf8(titulo)}, .alinhamento = alinhamento,
                              .campo = QString::fromLatin1(campo), .ordem = OrdemTextoExatoDesc,
                              .ordemLigada = OrdemTextoExatoAsc, .alinhamentoTitulo = titulos};
    };
    const auto numero = [](const char *titulo, const char *campo) {
        // The sort key is the field name prefixed with "#", the same name under which ValoresItem
        // stores it.
        const QString chave = chaveOrdenacao(QString::fromLatin1(campo));
        return ColunaConsulta{.titulos = {QString::fromUtf8(titulo)}, .alinhamento = Alinhamento::DireitaCentro,
                              .campo = QString::fromLatin1(campo),
                              .chave = [chave](const Registro &r) { return r.texto(chave); },
                              .ordem = OrdemNumericaAsc, .ordemLigada = OrdemNumericaDesc,
                              .alinhamentoTitulo = Alinhamento::DireitaTopo};
    };
    const auto e = Alinhamento::EsquerdaCentro, m = Alinhamento::CentroCentro;
    TabelaColunas t;
    t.coluna(texto("Código do Item", e, e, "CodigoItem"))
        .coluna(texto("Cod. Ponte", e, e, "CodPonte"))
        .coluna(texto("Cod. de Barras", e, e, "CodBarras"))
        .coluna(texto("Cod. Externo", e, e, "CodExterno"))
        .coluna(texto("Comc. Code", e, e, "ComcCode"))
        .coluna(texto("Proc.", m, m, "Procedencia"))
        .coluna(texto("Status", m, m, "Status"))
        .coluna(texto("U/M", m, e, "UnidMedida"))
        .coluna(numero("Peso", "PesoEstq"))
        .coluna(numero("Volume", "VolumeEstq"))
        .coluna(numero("Área", "Area"))
        .coluna(numero("Paletização", "Pallet"))
        .coluna(texto("Armazenagem", e, e, "Armazenagem"))
        .coluna(texto("Fam. de Vendas", e, e, "FamVendas"))
        .coluna(texto("Espécie", e, e, "Especie"))
        .coluna(numero("Qtd. (Embalagem)", "QtdEmb"))
        .coluna(numero("Peso Líquido", "PesoLiq"))
        .coluna(numero("Peso Bruto", "PesoBruto"))
        .coluna(texto("Descrição", e, e, "Descricao"));
    return t;
}

const TabelaColunas &tabelaItens()
{
    // Built once and shared by the constructor's sort setup and ConsultaItens.
    static const TabelaColunas t = montaItens();
    return t;
}

// A row of the join as the grid shows it: the texts as read, the numbers formatted, their keys.
RegistrosEmMemoria::Linha ValoresItem(const dao::Recordset &rs)
{
    RegistrosEmMemoria::Linha valores;
    // Codes go in as read, padding included.
    const auto texto = [&](const char *c) { valores.insert(QString::fromLatin1(c), rs.text(QString::fromLatin1(c))); };
    const auto numero = [&](const char *c, const Decimal &d, const QString &formato, const QString &formatoChave) {
        valores.insert(QString::fromLatin1(c), d.formata(formato));
        // Each number is stored twice: in display format under its name, and in the ungrouped key
        // format under "#" plus its name.
        valores.insert(chaveOrdenacao(QString::fromLatin1(c)), d.formata(formatoChave));
    };
    // Decimals come from the column value; the two counts come from the column text.
    const auto lido = [&rs](const char *c) { return TextoParaNumero(Decimal::deValor(rs.value(QString::fromLatin1(c)))); };
    const auto contagem = [&rs](const char *c) { return TextoParaNumero(rs.text(QString::fromLatin1(c))); };
    for (const char *c : {"CodigoItem", "CodPonte", "CodBarras", "CodExterno", "ComcCode", "Procedencia", "Status",
                          "UnidMedida", "Armazenagem", "FamVendas", "Especie"})
        texto(c);
    for (const char *c : {"PesoEstq", "VolumeEstq", "Area", "PesoLiq", "PesoBruto"})
        numero(c, lido(c), FormatoDecimal, FormatoChave);
    for (const char *c : {"Pallet", "QtdEmb"})
        numero(c, contagem(c), FormatoContagem, FormatoChaveContagem);
    // Only the description loses trailing blanks before display.
    valores.insert(QStringLiteral("Descricao"), SemBrancosFinais(rs.text(QStringLiteral("Descricao"))));
    return valores;
}

}   // namespace

void frmTabZQItem::ConsultaItens()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsulta;
    const auto mostra = [&g] {
        // The title row and first column are frozen, and the cursor placed at (1, 1), only when
        // there is at least one data row.
        if (g.rows() > 1) {
            g.setFixedRows(1);
            g.setRow(1);
            g.setFixedCols(1);
            g.setCol(1);
        }
        g.setEnabled(true);
        g.show();
    };
    g.setEnabled(false);
    g.hide();
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setRows(1);
    g.setRow(0);
    const TabelaColunas &tabela = tabelaItens();
    g.setCols(tabela.colunas());
    // The grid's shape and titles are reset before the fill, outside the fill function.
    g.clear();
    ZeraColunasForm(1, *this, tabela.colunas());
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    tabela.escreveTitulos(saida);
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeParcial;
    fim.linhaVazia = FimGrade::LinhaVazia::AposPreenchimento;
    // A failed fill returns early, leaving the grid hidden and disabled.
    if (!zq::PreencheGrade(g, [&] {
        dao::Recordset rs = sessao().banco().openRecordset(itens::ConsultaItens(escopo()));
        for (; !rs.eof(); rs.moveNext())
            tabela.linha(saida, RegistrosEmMemoria({ValoresItem(rs)}));
        }, fim))
        return;
    mostra();
}

void frmTabZQItem::entregaLinha(int linha)
{
    const Grade &g = *ui.grdconsulta;
    const auto celula = [&g, linha](int c) { return g.textMatrix(linha, c); };
    namespace c = colunaItem;
    // Cells are copied exactly as displayed, numbers in display format and codes with their
    // padding. Nothing is read back from the database.
    ui.txtCódigoItem->setText(celula(c::Codigo));
    ui.txtDescrição->setText(celula(c::Descricao));
    ui.txtCódigoPonte->setText(celula(c::Ponte));
    ui.txtCódigoBarras->setText(celula(c::Barras));
    ui.txtCódigoExterno->setText(celula(c::Externo));
    // The code fields change without their checks, so the description labels, the package weight
    // and the responsible-person members keep the previous item's values until the fields are
    // checked.
    ui.txtComcCode->setText(celula(c::Comc));
    ui.txtProcedencia->setText(celula(c::Procedencia));
    ui.txtStatus->setText(celula(c::Status));
    ui.txtUnidMedida->setText(celula(c::UnidMedida));
    ui.txtPesoEstq->setText(celula(c::Peso));
    ui.txtVolumeEstq->setText(celula(c::Volume));
    ui.txtArea->setText(celula(c::Area));
    ui.txtFamiliaVendas->setText(celula(c::FamVendas));
    ui.txtPallet->setText(celula(c::Pallet));
    ui.txtEmbalagem->setText(celula(c::Armazenagem));
    ui.txtEspecie->setText(celula(c::Especie));
    ui.txtQuantidade->setText(celula(c::QtdEmb));
    ui.txtPesoLiquido->setText(celula(c::PesoLiq));
    ui.txtPesoBruto->setText(celula(c::PesoBruto));
}

}   // namespace zq
