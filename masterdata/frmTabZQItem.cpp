#include "masterdata/frmTabZQItem.h"

#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Botoes.h"
#include "core/lookups/Consultas.h"

#include <QLineEdit>

namespace zq {

namespace {

using itens::TabelaCodigo;

const QString FormatoDecimal = QStringLiteral("##,###,##0.000");
const QString FormatoContagem = QStringLiteral("#,##0");
const Decimal MaximoDecimal = Decimal(922337203685477LL);
const Decimal MaximoContagem = Decimal(9999);

QString Zero3() { return Decimal().formata(FormatoDecimal); }

// A number column of a row as the fields show it.
QString Decimal3(const dao::Recordset &rs, const char *coluna)
{
    return Decimal::deValor(rs.value(QString::fromLatin1(coluna))).formata(FormatoDecimal);
}

QString Texto(const dao::Recordset &rs, const char *coluna) { return rs.text(QString::fromLatin1(coluna)); }

// Without its trailing blanks.
QString TrimFim(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

}   // namespace

frmTabZQItem::frmTabZQItem(QWidget *parent) : JanelaCadastro(parent)
{
    ui.setupUi(this);
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Cadastro de Itens"), EmpresaNaLegenda::Abreviada);
        m_unidadeBase = ObtemUnidadeBase();
    }
    DesabilitaManutencao(this);

    const auto lista = [](const char *titulo, QString sql) {
        return [t = QString::fromUtf8(titulo), sql = std::move(sql)] { AbreListaEscolha(t, sql); };
    };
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
    campo(ui.txtPesoEmbalagem).foco(EstiloFoco::Nenhum);

    // The writes, the operation log and the grid are wired by their own code.
    ligaBotoes(false);
}

itens::Escopo frmTabZQItem::escopo() const { return {sessao().EmpresaLogada, m_unidadeBase}; }

// --- key --------------------------------------------------------------------------------------

bool frmTabZQItem::preparaChave(ModoValidacao)
{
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
    ui.txtDescrição->setText(TrimFim(Texto(rs, "AITCD_DESCRICAO")));
    ui.txtComcCode->setText(Texto(rs, "AITCD_COMMC_CODE"));
    ui.txtCódigoPonte->setText(Texto(rs, "AITCD_COD_PONTE"));
    ui.txtStatus->setText(Texto(rs, "AITCD_STS_DOCUM"));
    ui.txtUnidMedida->setText(Texto(rs, "AITCD_UNID_MEDIDA"));
    ui.txtPesoEstq->setText(Decimal3(rs, "AITCD_PESO"));
    ui.txtVolumeEstq->setText(Decimal3(rs, "AITCD_VOLUME"));
    ui.txtArea->setText(Decimal3(rs, "AITCD_AREA"));
    ui.txtEmbalagem->setText(TrimFim(Texto(rs, "AITCD_DESC_EMB")));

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
    if (rs.isEmpty()) {
        ui.txtProcedencia->clear();
        ui.lblDescProcedencia->clear();
        return;
    }
    ui.txtProcedencia->setText(Texto(rs, "AITDT_PROCEDENCIA"));
    m_comprador = Texto(rs, "AITDT_COMPRADOR");
    m_coordenador = Texto(rs, "AITDT_COORDENADOR");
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
    m_planejador = Texto(rs, "APEST_PLANEJADOR");
    valida(ui.txtPallet, ModoValidacao::Silencioso);
}

void frmTabZQItem::carregaVendas(const QString &codigo)
{
    const dao::Recordset rs = sessao().banco().openRecordset(itens::LeituraVendas(codigo, escopo()));
    if (rs.isEmpty()) {
        ui.txtEspecie->clear();
        ui.lblDescEspecie->clear();
        ui.txtPesoEmbalagem->setText(Zero3());
        ui.txtQuantidade->setText(QStringLiteral("0"));
        return;
    }
    ui.txtEspecie->setText(Texto(rs, "AVITM_ESPECIE"));
    ui.txtQuantidade->setText(TextoParaNumero(Texto(rs, "AVITM_EMBALAGEM")).truncado(0).formata(FormatoContagem));
    valida(ui.txtEspecie, ModoValidacao::Silencioso);
}

void frmTabZQItem::carregaFiscal(const QString &codigo)
{
    const dao::Recordset rs = sessao().banco().openRecordset(itens::LeituraFiscal(codigo));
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
    descricao->clear();
    if (tabela == TabelaCodigo::Commodity) {
        m_comprador.clear();
        m_coordenador.clear();
        m_planejador.clear();
    }
    if (tabela == TabelaCodigo::Especie)
        ui.txtPesoEmbalagem->setText(Zero3());
    if (campo->text().trimmed().isEmpty())
        return falha(branco);
    const itens::DefinicaoCodigo &d = itens::Definicao(tabela);
    campo->setText(PreencheTexto(campo->text(), d.largura));
    const dao::Recordset rs = sessao().banco().openRecordset(itens::LeituraCodigo(tabela, campo->text()));
    if (rs.isEmpty())
        return falha(naoCadastrado);
    descricao->setText(rs.text(QString::fromLatin1(d.descricao)));
    if (tabela == TabelaCodigo::Commodity) {
        m_comprador = Texto(rs, "ACOMC_COMPRADOR");
        m_planejador = Texto(rs, "ACOMC_PLANEJADOR");
        m_coordenador = Texto(rs, "ACOMC_COORDENADOR");
    }
    if (tabela == TabelaCodigo::Especie && !rs.isNull(QStringLiteral("AESVO_PESO")))
        ui.txtPesoEmbalagem->setText(Decimal3(rs, "AESVO_PESO"));
    return true;
}

// Numbers are read as the fields show them ("1.234,567", "12,5"): anything else is refused.
bool frmTabZQItem::checaDecimal(QLineEdit *campo)
{
    const std::optional<Decimal> v = Decimal::leRegional(campo->text());
    if (!v || v->ehNegativo() || *v > MaximoDecimal)
        return falha(QStringLiteral("Valor inválido, verifique e corrija"), nullptr, TipoCaixa::Simples);
    campo->setText(v->formata(FormatoDecimal));
    return true;
}

bool frmTabZQItem::checaContagem(QLineEdit *campo)
{
    const std::optional<Decimal> v = Decimal::leRegional(campo->text());
    if (!v || v->ehNegativo() || *v > MaximoContagem)
        return falha(QStringLiteral("Quantidade inválida, verifique e corrija"), nullptr, TipoCaixa::Simples);
    campo->setText(v->truncado(0).formata(FormatoContagem));
    return true;
}

// --- clearing and browsing ------------------------------------------------------------------

void frmTabZQItem::limpaCampos()
{
    for (QLineEdit *c : {ui.txtDescrição, ui.txtCódigoPonte, ui.txtCódigoBarras, ui.txtCódigoExterno, ui.txtComcCode,
                         ui.txtProcedencia, ui.txtStatus, ui.txtUnidMedida, ui.txtFamiliaVendas, ui.txtEspecie,
                         ui.txtEmbalagem})
        c->clear();
    for (QLabel *l : {ui.lblDescComcCode, ui.lblDescProcedencia, ui.lblNomeStatus, ui.lblDescUnidMedida,
                      ui.lblDescFamiliaVendas, ui.lblDescEspecie})
        l->clear();
    for (QLineEdit *c : {ui.txtPesoEstq, ui.txtVolumeEstq, ui.txtArea, ui.txtPesoEmbalagem, ui.txtPesoLiquido, ui.txtPesoBruto})
        c->setText(Zero3());
    ui.txtPallet->setText(QStringLiteral("0"));
    ui.txtQuantidade->setText(QStringLiteral("0"));
}

QString frmTabZQItem::chaveNavegacao() { return itens::CodigoItem(ui.txtCódigoItem->text()); }

QString frmTabZQItem::leituraVizinho(Sentido sentido, const QString &chave, bool) const
{
    return itens::LeituraVizinho(sentido == Sentido::Proximo, chave);
}

JanelaCadastro::Limite frmTabZQItem::limite(Sentido sentido) const
{
    // Lower-case codes sort above sixteen "Z" and stay beyond the wrap of "A&nterior".
    if (sentido == Sentido::Proximo)
        return {QString(16, QLatin1Char(' ')), false, false};
    return {QString(16, QLatin1Char('Z')), false, false};
}

}   // namespace zq
