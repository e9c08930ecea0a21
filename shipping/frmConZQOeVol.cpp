/*
 * Lists the volumes of a service's orders and generates their labels. The constructor wires the
 * band, and checaAtendimento normalises the service number and switches "&Consultar" on.
 * ConsisteCampos replays every check before each action. consulta lays out the grid from the
 * shared column table, and preencheLista writes carrier, order and item rows from the selection.
 * geraEtiquetas runs the label generation and turns its outcome into a message. Edits to the key
 * or service disable the actions and hide the list, and limpa restores the starting state.
 */
#include "shipping/frmConZQOeVol.h"

#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/CacheConsulta.h"
#include "core/lookups/Consultas.h"
#include "picking/GradesJanela.h"
#include "shipping/FalhasOrdem.h"
#include "shipping/PastaImpressao.h"
#include "stock/CamposDepositante.h"
#include "stock/PostoEstoque.h"

namespace zq {

namespace {

// consulta also uses this count as the index of the first row below the titles when it decides
// whether any volume was found.
constexpr int LinhasTituloEtiquetas = 3;

// Shared by the unit weight, quantity and line weight columns, so all three use one pattern.
const QString FormatoNumero = QStringLiteral("##,###,##0.000");

// The record's names of the list's values.
namespace valorEtiqueta {
// Each name must match both the Campo names in montaEtiquetas and the keys preencheLista writes,
// or the cell stays empty.
const QString Unidade = QStringLiteral("UNIDADE");
const QString Tipo = QStringLiteral("TIPO");          // the carrier's or the client's
const QString Codigo = QStringLiteral("CODIGO");
const QString Nome = QStringLiteral("NOME");
const QString Ordem = QStringLiteral("NUMERO_OE");
const QString NotaFiscal = QStringLiteral("NUMERO_NFF");
const QString Item = QStringLiteral("COD_ITEM");
const QString Descricao = QStringLiteral("DESCRICAO");
const QString UnidadeMedida = QStringLiteral("UNID_MEDIDA");
const QString PesoUnitario = QStringLiteral("PESO_UNITARIO");
const QString Quantidade = QStringLiteral("QUANTIDADE");
const QString Peso = QStringLiteral("PESO");
}   // namespace valorEtiqueta

// The kinds of rows: a carrier (with the unit), a client's order, a volume's item.
namespace linhaEtiqueta {
// tipoLinha registrations and escreve calls are matched by these tags.
const QString Transportadora = QStringLiteral("TR");
const QString Ordem = QStringLiteral("OE");
const QString Item = QStringLiteral("IT");
}   // namespace linhaEtiqueta

// The list: three title rows; a carrier's row (unit, then type, code and name in bold), a
// client's order row (type, code and name in bold, order, invoice) and an item row (item,
// description, unit, unit gross weight, quantity, gross weight) under them. The group rows' cells
// count blanks with their text: 5, 10 for the names.
TabelaColunas montaEtiquetas()
{
    namespace v = valorEtiqueta;
    // Short names for the three alignments used by the titles and cells.
    const auto e = Alinhamento::EsquerdaCentro, c = Alinhamento::CentroCentro, d = Alinhamento::DireitaCentro;
    // Group cells carry ComBrancos and a trailing true; the carrier row's unit cell is built
    // without that flag.
    const auto grupo = [](int coluna, Alinhamento a, const QString &valor, int brancos) {
        return CelulaLinha{coluna, a, Campo(valor), ComBrancos(brancos), true};
    };
    TabelaColunas t;
    // Eight columns under three title rows; titles sit at (row, column). Column 1 and the
    // description column have no title.
    t.grade(8, LinhasTituloEtiquetas)
        .titulo(0, 0, e, QStringLiteral("Unidade"))
        .titulo(0, 3, e, QStringLiteral("Transportadora"))
        .titulo(1, 3, e, QStringLiteral("Cliente"))
        .titulo(1, 4, e, QStringLiteral("Ordem de Exp."))
        .titulo(1, 5, e, QStringLiteral("Número NF"))
        .titulo(2, 2, e, QStringLiteral("Produto"))
        .titulo(2, 4, c, QStringLiteral("U/M"))
        .titulo(2, 5, d, QStringLiteral("Peso Bruto Unit."))
        .titulo(2, 6, d, QStringLiteral("Quantidade"))
        .titulo(2, 7, d, QStringLiteral("Peso Bruto"));
    // The carrier row fills columns 0 to 3.
    t.tipoLinha({linhaEtiqueta::Transportadora,
                 {{0, e, Campo(v::Unidade), ComBrancos(5)},
                  grupo(1, c, v::Tipo, 5),
                  grupo(2, e, v::Codigo, 5),
                  grupo(3, e, v::Nome, 10)},
                 {}});
    // The order row reuses columns 1 to 3, so the client's type, code and name line up under the
    // carrier's.
    t.tipoLinha({linhaEtiqueta::Ordem,
                 {grupo(1, c, v::Tipo, 5),
                  grupo(2, e, v::Codigo, 5),
                  grupo(3, e, v::Nome, 10),
                  {4, e, Campo(v::Ordem)},
                  {5, e, Campo(v::NotaFiscal)}},
                 {}});
    // Item rows start at column 2, leaving the unit and type columns blank.
    t.tipoLinha({linhaEtiqueta::Item,
                 {{2, e, Campo(v::Item)},
                  {3, e, Campo(v::Descricao)},
                  {4, c, Campo(v::UnidadeMedida)},
                  {5, d, Campo(v::PesoUnitario)},
                  {6, d, Campo(v::Quantidade)},
                  {7, d, Campo(v::Peso)}},
                 {}});
    return t;
}

// The table is built on the first call only, as a function-local static, and then shared by
// consulta and preencheLista.
const TabelaColunas &tabelaEtiquetas()
{
    static const TabelaColunas t = montaEtiquetas();
    return t;
}

}   // namespace

frmConZQOeVol::frmConZQOeVol(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    {
        // A run's failed database call (a full disk) is a message and the window goes on.
        TratamentoErro t = tratamento();
        t.segueFalhaDeChamada = true;
        defineTratamento(t);
    }
    {
        // The Ampulheta is scoped to this block, so it ends once the caption is set.
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Gera etiquetas do Atendimento"), EmpresaNaLegenda::Abreviada);
    }
    // "&Consultar" waits for the service check, and "&Calcular" waits for a consult that found
    // volumes.
    ui.cmdCalcular->setEnabled(false);
    ui.cmdConsultar->setEnabled(false);
    escondeLista();

    RegistraCamposDepositante(*this, {ui.txtUnidade, ui.lblUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.lblCódigoEmpresa,
                                      ui.lblNomeEmpresa},
                              ui.txtAtendimento);
    // The service field gets its check, its label and an F2 list of the depositor's services.
    campo(ui.txtAtendimento)
        .checa([this](ModoValidacao m) { return checaAtendimento(m); })
        .rotulo(ui.lblAtendimento)
        .seletor([this] { abreEscolhaAtendimento(); });
    // The range of the service's orders: neither end is checked on Enter; the range is compared
    // by the replay before an action.
    m_faixa.campo(ui.txtOrdemExpInicial, TipoCampoFaixa::Numero, 10).seletor([this] { abreEscolhaOrdem(); });
    // The final end defaults to ten nines, so an untouched final end takes every order from the
    // initial one up.
    m_faixa.campo(ui.txtOrdemExpFinal, TipoCampoFaixa::Numero, 10, QStringLiteral("9999999999")).seletor([this] {
        abreEscolhaOrdem();
    });
    // A range whose initial end is greater than its final end is refused with
    // TextoOrdemInicialMaiorFinal.
    m_faixa.par(ui.txtOrdemExpInicial, ui.txtOrdemExpFinal, TextoOrdemInicialMaiorFinal, ui.txtOrdemExpInicial);
    m_faixa.registra({{ui.cmdConsultar, ui.txtUnidade}});

    // A change of the key leaves the list and both actions behind; a change of the service the
    // list and the labels.
    for (QLineEdit *c : {ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa})
        connect(c, &QLineEdit::textChanged, this, [this] { mudouChave(); });
    // The service edit leaves "&Consultar" as it is, because consulta replays the service check
    // anyway.
    connect(ui.txtAtendimento, &QLineEdit::textChanged, this, [this] { mudouAtendimento(); });

    conecta(ui.cmdConsultar, [this] { consulta(); });
    conecta(ui.cmdCalcular, [this] { geraEtiquetas(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });

    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

// --- the band -----------------------------------------------------------------------------------

bool frmConZQOeVol::checaAtendimento(ModoValidacao modo)
{
    // The number is read with its quotes removed; an empty optional means the rule refused it.
    const std::optional<QString> numero = atendimento::NumeroAtendimentoDigitado(TiraAspas(ui.txtAtendimento->text()));
    if (!numero)
        return falha(TextoAtendimentoInvalido);
    // The field is rewritten only when the normalised number differs, and that rewrite fires
    // mudouAtendimento (disabling "&Calcular" and hiding the list).
    if (ui.txtAtendimento->text() != *numero)
        ui.txtAtendimento->setText(*numero);
    // In silent mode, as in the replay from ConsisteCampos, neither the button nor the focus is
    // touched.
    if (!emSilencio(modo)) {
        ui.cmdConsultar->setEnabled(true);
        vaiPara(ui.txtOrdemExpInicial);
    }
    return true;
}

bool frmConZQOeVol::ConsisteCampos()
{
    // The range is adjusted first, so confere compares the padded values.
    m_faixa.ajusta();
    // The && short-circuits: the range is compared only after the four fields pass.
    return consisteCampos({ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.txtAtendimento}) && m_faixa.confere();
}

atendimento::ChaveDepositante frmConZQOeVol::chaveDepositante() const
{
    // The key takes the session's company plus the unit and depositor code as typed; the type
    // field is not part of it.
    return atendimento::ChaveDepositante(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text());
}

std::optional<etiquetas::SelecaoEtiquetas> frmConZQOeVol::selecao() const
{
    // An empty result means the typed service was refused; every caller then does nothing.
    const std::optional<atendimento::ChaveAtendimento> servico =
        atendimento::ChaveAtendimento::de(chaveDepositante(), ui.txtAtendimento->text());
    if (!servico)
        return std::nullopt;
    return etiquetas::SelecaoEtiquetas{*servico, ui.txtOrdemExpInicial->text(), ui.txtOrdemExpFinal->text()};
}

void frmConZQOeVol::escondeLista()
{
    ui.grdconsultaT->setEnabled(false);
    ui.grdconsultaT->setVisible(false);
}

void frmConZQOeVol::mudouChave()
{
    // A key change disables both actions, since a consult or label run could otherwise act on a
    // different depositor's service.
    ui.cmdConsultar->setEnabled(false);
    ui.cmdCalcular->setEnabled(false);
    escondeLista();
}

void frmConZQOeVol::mudouAtendimento()
{
    ui.cmdCalcular->setEnabled(false);
    escondeLista();
}

void frmConZQOeVol::abreEscolhaAtendimento()
{
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Atendimento"),
                     etiquetas::SqlListaAtendimentos(chaveDepositante(), sessao().ServidorDados));
}

void frmConZQOeVol::abreEscolhaOrdem()
{
    // The service as typed; a number the rule refuses lists nothing.
    const std::optional<atendimento::ChaveAtendimento> servico =
        atendimento::ChaveAtendimento::de(chaveDepositante(), ui.txtAtendimento->text());
    // When the typed number is refused, the key is built for service 9999999999 instead. The
    // dereference relies on the rule accepting that number.
    const atendimento::ChaveAtendimento chave =
        servico ? *servico : *atendimento::ChaveAtendimento::de(chaveDepositante(), QStringLiteral("9999999999"));
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Ordem de Expedição"),
                     etiquetas::SqlListaOrdens(chave, sessao().ServidorDados));
}

// --- the list -----------------------------------------------------------------------------------

void frmConZQOeVol::preencheLista(SaidaConsulta &saida, bool &esgotada)
{
    namespace v = valorEtiqueta;
    // Without a valid selection the grid keeps only its titles and whatever PreencheGrade adds.
    const std::optional<etiquetas::SelecaoEtiquetas> s = selecao();
    if (!s)
        return;
    const TabelaColunas &tabela = tabelaEtiquetas();
    // One cache serves every row of this fill.
    CacheConsulta cache;
    // Each call wraps one row's values in a one-record RegistrosEmMemoria and writes it on a fresh
    // grid row under the given tag.
    const auto escreve = [&](const QString &tipo, RegistrosEmMemoria::Linha valores) {
        RegistrosEmMemoria registro({std::move(valores)});
        tabela.escreveEm(saida, saida.novaLinha(), tipo, registro, cache);
    };
    try {
        // Headers are written whenever a value differs from the previous volume, so volumes must
        // arrive grouped by carrier and order to get one header per group.
        const etiquetas::VolumeEtiqueta *anterior = nullptr;
        const std::vector<etiquetas::VolumeEtiqueta> volumes =
            etiquetas::Selecao(PostoEstoque::daSessao(), *s, etiquetas::OrdemSelecao::Lista);
        for (const etiquetas::VolumeEtiqueta &vol : volumes) {
            // For example, volumes (carrier T1, order A), (T1, A), (T1, B), (T2, C) give the rows
            // TR, OE, IT, IT, OE, IT, TR, OE, IT.
            if (!anterior || vol.tipoTransportadora != anterior->tipoTransportadora || vol.transportadora != anterior->transportadora)
                escreve(linhaEtiqueta::Transportadora,
                        {{v::Unidade, vol.unidade},
                         {v::Tipo, vol.tipoTransportadora},
                         {v::Codigo, vol.transportadora},
                         {v::Nome, ObtemNomeEmpresa(vol.tipoTransportadora, vol.transportadora, QStringLiteral("R"))}});
            if (!anterior || vol.tipoCliente != anterior->tipoCliente || vol.cliente != anterior->cliente || vol.ordem != anterior->ordem)
                escreve(linhaEtiqueta::Ordem, {{v::Tipo, vol.tipoCliente},
                                               {v::Codigo, vol.cliente},
                                               {v::Nome, SemBrancosFinais(vol.nomeCliente)},
                                               {v::Ordem, vol.ordem},
                                               {v::NotaFiscal, vol.numeroNF}});
            // The pointer aims into volumes, which lives for the whole loop.
            anterior = &vol;
            escreve(linhaEtiqueta::Item, {{v::Item, vol.item},
                                          {v::Descricao, SemBrancosFinais(vol.descricao)},
                                          {v::UnidadeMedida, vol.unidadeMedida},
                                          {v::PesoUnitario, vol.pesoBruto.formata(FormatoNumero)},
                                          {v::Quantidade, vol.quantidade.formata(FormatoNumero)},
                                          {v::Peso, (vol.pesoBruto * vol.quantidade).formata(FormatoNumero)}});
        }
    } catch (const ErroExecucao &e) {
        // Out of room: the rows loaded so far stay and may be labelled.
        if (e.numero() == ErroSemMemoria)
            esgotada = true;
        // The flag is set before the error is rethrown, so the caller's error handling still runs.
        throw;
    }
}

void frmConZQOeVol::consulta()
{
    if (!ConsisteCampos())
        return;
    // Both actions stay off if PreencheGrade returns false, because the re-enabling below is then
    // skipped.
    ui.cmdCalcular->setEnabled(false);
    ui.cmdConsultar->setEnabled(false);
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsultaT;
    const TabelaColunas &tabela = tabelaEtiquetas();
    IniciaGrade(g, *this, 2, tabela.visiveis(), tabela.linhasTitulo());
    g.setFixedRows(0);
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    tabela.escreveTitulos(saida);

    bool esgotada = false;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhasTitulo = LinhasTituloEtiquetas;
    // An empty row is always present, which is why the volume test below cannot simply count rows.
    fim.linhaVazia = FimGrade::LinhaVazia::Sempre;
    fim.fixa = fim.mostra = true;
    if (!PreencheGrade(g, [&] { preencheLista(saida, esgotada); }, fim))
        return;
    // Rows past the titles hold volumes unless the only one is the empty row.
    const bool comVolumes =
        esgotada || g.rows() > LinhasTituloEtiquetas + 1 || !g.textMatrix(LinhasTituloEtiquetas, 2).isEmpty();
    ui.cmdCalcular->setEnabled(comVolumes);
    ui.cmdConsultar->setEnabled(true);
}

// --- the labels ---------------------------------------------------------------------------------

void frmConZQOeVol::geraEtiquetas()
{
    if (!ConsisteCampos())
        return;
    const std::optional<etiquetas::SelecaoEtiquetas> s = selecao();
    if (!s)
        return;
    // Consultar, Limpar and Fim stay off during the run. The fim lambda turns them back on and
    // clears the hint.
    for (QPushButton *b : {ui.cmdConsultar, ui.cmdLimpar, ui.cmdFim})
        b->setEnabled(false);
    const auto fim = [this] {
        dica({});
        for (QPushButton *b : {ui.cmdConsultar, ui.cmdLimpar, ui.cmdFim})
            b->setEnabled(true);
    };
    Ampulheta ampulheta;
    try {
        // Each outcome maps to exactly one message.
        const etiquetas::ResultadoEtiquetas r =
            etiquetas::GeraEtiquetas(PostoEstoque::daSessao(), PastaImpressao::daSessao(), *s);
        switch (r.desfecho) {
        case etiquetas::Desfecho::PastaInvalida: Aviso(TextoDiretorioImpressaoInvalido); break;
        case etiquetas::Desfecho::SemVolumes: Aviso(TextoSemVolumesImprimir); break;
        case etiquetas::Desfecho::SemOrientacao:
            // An empty reason gives the plain message; otherwise the reason goes on a new line
            // through %1.
            Aviso(r.motivo.isEmpty() ? TextoOrientacaoImpressao : TextoOrientacaoIlegivel.arg(r.motivo));
            break;
        case etiquetas::Desfecho::Geradas: Aviso(TextoEtiquetasGeradas); break;
        }
    } catch (const dao::DaoError &e) {
        // A failed database call (a full disk, a read-only database) left no label file and
        // started no batch: the error box, and the window goes on.
        if (!FalhaDeChamada(e)) {
            // Other database errors go through TrataErro as a printing failure. A fatal reaction
            // adds a box naming the installation and returns with the buttons left disabled.
            TratamentoErro t;
            t.impressao = true;
            if (TrataErro(e, t) == Reacao::Fatal) {
                MostraErro(e, ContextoInstalacao);
                return;
            }
        } else {
            // A failed database call shows its error box alone, and the window goes on.
            MostraErro(e);
        }
    } catch (const std::exception &e) {
        TratamentoErro t;
        t.impressao = true;
        // The batch never started: the box shows once more, naming the installation.
        if (TrataErro(e, t) == Reacao::Fatal) {
            MostraErro(e, ContextoInstalacao);
            return;
        }
    }
    // Reached after every message and every non-fatal error.
    fim();
}

// --- clearing -----------------------------------------------------------------------------------

void frmConZQOeVol::limpa()
{
    Ampulheta ampulheta;
    escondeLista();
    ui.txtUnidade->clear();
    // Writing the type (and clearing the other fields) fires mudouChave, which disables
    // "&Consultar". That is why the button is switched on again only further down.
    ui.txtTipoEmpresa->setText(QStringLiteral("D"));
    ui.txtCódigoEmpresa->clear();
    ui.lblNomeEmpresa->clear();
    ui.txtAtendimento->clear();
    // The range goes back to its defaults, with the final end at ten nines.
    m_faixa.padroes();
    ui.cmdCalcular->setEnabled(false);
    ui.cmdConsultar->setEnabled(true);
    // The field labels are restored after the fields are reset.
    restauraRotulos();
    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq
