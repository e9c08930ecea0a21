/*
 * Generates the volumes of a depositor's shipping orders within a range of order numbers and lists
 * them in grdconsultaT. The unit, type and depositor fields are checked by
 * RegistraCamposDepositante, the range by m_faixa; Enter in the range's end runs
 * ConsisteFaixaOrdens, which checks the numbers, asks volumes::ConfereFaixa about the range,
 * reloads the list and enables "&Calcular". Any edit in the band disables the button and hides the
 * list again. gera replays the checks silently, stops on linked volumes or a refused regeneration,
 * runs volumes::GeraVolumes, reports through mostraResultado and reloads the list. A double click
 * on a volume opens frmMovZQOeVolDet, whose "Voltar" replays the range check.
 */
#include "shipping/frmMovZQOeVol.h"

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
#include "shipping/FalhasOrdem.h"
#include "shipping/FormatosNumero.h"
#include "shipping/ReleituraOrdem.h"
#include "shipping/frmMovZQOeVolDet.h"
#include "stock/CamposDepositante.h"
#include "stock/PostoEstoque.h"

#include <set>

namespace zq {

namespace {

// The volume list's columns: the order (on its first row only), the volume, the item, its
// description and unit, the unit gross weight, the quantity, the gross weight, the last change,
// the registration, the order's issue; hidden: the order of every row.
namespace colunaVolume {
// Total is the column count handed to the grid (twelve); OrdemOculta holds the order on every row
// so preencheVolume and abreVolume can read it where the shown column is blank.
constexpr int Ordem = 0, Volume = 1, Item = 2, Descricao = 3, UnidadeMedida = 4, PesoUnitario = 5, Quantidade = 6,
              Peso = 7, Alteracao = 8, Matricula = 9, EmissaoOrdem = 10, OrdemOculta = 11, Total = 12;
}   // namespace colunaVolume

// The record's names of a volume's values.
namespace valorVolume {
// These names join the record built in preencheVolume to the Campo entries of montaVolumes; a name
// changed in one place only leaves that column empty.
const QString OrdemMostrada = QStringLiteral("ORDEM_MOSTRADA");
const QString Ordem = QStringLiteral("NUMERO_OE");
const QString Volume = QStringLiteral("VOLUME");
const QString Item = QStringLiteral("COD_ITEM");
const QString Descricao = QStringLiteral("DESCRICAO");
const QString UnidadeMedida = QStringLiteral("UNID_MEDIDA");
const QString PesoUnitario = QStringLiteral("PESO_UNITARIO");
const QString Quantidade = QStringLiteral("QUANTIDADE");
const QString Peso = QStringLiteral("PESO");
const QString Alteracao = QStringLiteral("ALTERACAO");
const QString Matricula = QStringLiteral("MATRICULA");
const QString EmissaoOrdem = QStringLiteral("EMISSAO_OE");
}   // namespace valorVolume

// One title row and one line type, "VO"; both date columns get the width of the sample text, and
// the hidden order column is marked semAlargar.
TabelaColunas montaVolumes()
{
    namespace c = colunaVolume;
    namespace v = valorVolume;
    const auto e = Alinhamento::EsquerdaCentro, m = Alinhamento::CentroCentro, d = Alinhamento::DireitaCentro,
               dt = Alinhamento::DireitaTopo;
    const MedidaCelula data = MedidaFixa(QStringLiteral("99/99/9999"));
    TabelaColunas t;
    t.grade(c::Total, 1)
        .titulo(0, c::Ordem, e, QStringLiteral("Ordem Exp."))
        .titulo(0, c::Volume, e, QStringLiteral("Nº Volume"))
        .titulo(0, c::Item, e, QStringLiteral("Produto"))
        .titulo(0, c::Descricao, e, QString())
        .titulo(0, c::UnidadeMedida, m, QStringLiteral("U/M"))
        .titulo(0, c::PesoUnitario, dt, QStringLiteral("Peso Bruto Unit."))
        .titulo(0, c::Quantidade, dt, QStringLiteral("Quantidade"))
        .titulo(0, c::Peso, dt, QStringLiteral("Peso Bruto"))
        .titulo(0, c::Alteracao, m, QStringLiteral("Ult.Alteração"))
        .titulo(0, c::Matricula, e, QString())
        .titulo(0, c::EmissaoOrdem, e, QStringLiteral("Emissão da Ordem Exp."));
    t.tipoLinha({QStringLiteral("VO"),
                 {{c::Ordem, e, Campo(v::OrdemMostrada)},
                  {c::Volume, e, Campo(v::Volume)},
                  {c::Item, e, Campo(v::Item)},
                  {c::Descricao, e, Campo(v::Descricao)},
                  {c::UnidadeMedida, m, Campo(v::UnidadeMedida)},
                  {c::PesoUnitario, d, Campo(v::PesoUnitario)},
                  {c::Quantidade, d, Campo(v::Quantidade)},
                  {c::Peso, d, Campo(v::Peso)},
                  {c::Alteracao, m, Campo(v::Alteracao), data},
                  {c::Matricula, e, Campo(v::Matricula)},
                  {c::EmissaoOrdem, m, Campo(v::EmissaoOrdem), data},
                  {.coluna = c::OrdemOculta, .valor = Campo(v::Ordem), .semAlargar = true}},
                 {}});
    return t;
}

// Built once, on the first call, and shared by CarregaVolumes and preencheVolume.
const TabelaColunas &tabelaVolumes()
{
    static const TabelaColunas t = montaVolumes();
    return t;
}

QString DataGradeOuVazia(const QDate &d) { return TextoDataBarras(d); }

// Empty text counts as not digits, so an empty range end fails the check; QChar::isDigit also
// accepts non-ASCII decimal digits.
bool soDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

}   // namespace

frmMovZQOeVol::frmMovZQOeVol(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    {
        // A run's failed database call (a full disk) is a message and the window goes on.
        TratamentoErro t = tratamento();
        // A copy of the window's handling is changed and set back, so only this flag differs.
        t.segueFalhaDeChamada = true;
        defineTratamento(t);
    }
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Gera volumes da Ordem de Expedição"), EmpresaNaLegenda::Abreviada);
    }
    // The button and the list stay off until a range check passes.
    ui.cmdCalcular->setEnabled(false);
    ui.grdconsultaT->setVisible(false);
    ui.grdconsultaT->setEnabled(false);

    RegistraCamposDepositante(*this, {ui.txtUnidade, ui.lblUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.lblCódigoEmpresa,
                                      ui.lblNomeEmpresa},
                              ui.txtOrdemExpInicial);
    // The range of orders: Enter in its end runs the whole range check (ConsisteFaixaOrdens).
    m_faixa.campo(ui.txtOrdemExpInicial, TipoCampoFaixa::Numero, 10).seletor([this] { abreEscolhaOrdem(); });
    m_faixa.campo(ui.txtOrdemExpFinal, TipoCampoFaixa::Numero, 10, QStringLiteral("9999999999")).seletor([this] {
        abreEscolhaOrdem();
    });
    // An initial number greater than the final shows TextoOrdemInicialMaior with the focus on the
    // initial field.
    m_faixa.par(ui.txtOrdemExpInicial, ui.txtOrdemExpFinal, TextoOrdemInicialMaior, ui.txtOrdemExpInicial);
    m_faixa.registra({{ui.cmdCalcular}});
    campo(ui.txtOrdemExpFinal).checa([this](ModoValidacao m) { return ConsisteFaixaOrdens(m); });

    // textChanged also fires on programmatic setText, so the apostrophe removal in
    // ConsisteFaixaOrdens and the clearing in limpa pass through mudouSelecao too; the range check
    // enables the button again only after its own writes.
    for (QLineEdit *c : {ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.txtOrdemExpInicial, ui.txtOrdemExpFinal})
        connect(c, &QLineEdit::textChanged, this, [this] { mudouSelecao(); });

    // A double click on a row opens that volume; one on the titles only shows the no-volumes
    // message.
    connect(ui.grdconsultaT, &Grade::duploCliqueLinha, this, [this](int linha, int) {
        protege([&] { abreVolume(linha); });
    });
    connect(ui.grdconsultaT, &Grade::duploCliqueTitulo, this, [this](int, int) { protege([&] { semVolumes(); }); });
    conecta(ui.cmdCalcular, [this] { gera(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    conecta(ui.cmdFim, [this] { fecha(); });

    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

// --- the band -----------------------------------------------------------------------------------

bool frmMovZQOeVol::ConsisteFaixaOrdens(ModoValidacao modo)
{
    // An apostrophe counts as a blank before the padding trims the number ("'12" is order 12).
    for (QLineEdit *c : {ui.txtOrdemExpInicial, ui.txtOrdemExpFinal})
        if (c->text().contains(QLatin1Char('\'')))
            c->setText(TiraAspas(c->text()));
    m_faixa.ajusta();
    // Both numbers all digits, then the range compared.
    if (!soDigitos(ui.txtOrdemExpInicial->text()) || !soDigitos(ui.txtOrdemExpFinal->text()))
        return falha(TextoOrdensFaixaInvalidas, ui.txtOrdemExpInicial);
    // A false result here means the pair check failed and has already shown its message.
    if (!m_faixa.confere())
        return false;
    // The list is reloaded whatever ConfereFaixa answers, so a failing range still shows what it
    // holds; only the no-service answer also disables the grid.
    const volumes::SituacaoFaixa s = volumes::ConfereFaixa(PostoEstoque::daSessao(), faixa());
    CarregaVolumes();
    if (s == volumes::SituacaoFaixa::SemOrdensAbertas)
        return falha(TextoFaixaSemOrdens, ui.txtOrdemExpInicial);
    if (s == volumes::SituacaoFaixa::SemAtendimento) {
        ui.grdconsultaT->setEnabled(false);
        return falha(TextoFaixaSemAtendimento, ui.txtOrdemExpInicial);
    }
    // The button comes on only on this path; in silent mode the focus is left where it is.
    ui.cmdCalcular->setEnabled(true);
    if (!emSilencio(modo))
        vaiPara(ui.cmdCalcular);
    return true;
}

// The range check runs in silent mode, so it reloads the list and can enable "&Calcular" again
// without moving the focus.
bool frmMovZQOeVol::ConsisteCampos()
{
    if (!consisteCampos({ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa}))
        return false;
    return valida(ui.txtOrdemExpFinal, ModoValidacao::Silencioso);
}

// Read from the fields at each call, so after the check it carries the padded numbers.
volumes::FaixaOrdens frmMovZQOeVol::faixa() const
{
    return volumes::FaixaOrdens{
        atendimento::ChaveDepositante(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text()),
        ui.txtOrdemExpInicial->text(), ui.txtOrdemExpFinal->text()};
}

// A change of the selection leaves the list and the generation behind.
void frmMovZQOeVol::mudouSelecao()
{
    ui.cmdCalcular->setEnabled(false);
    ui.grdconsultaT->setEnabled(false);
    ui.grdconsultaT->setVisible(false);
}

void frmMovZQOeVol::abreEscolhaOrdem()
{
    const atendimento::ChaveDepositante chave(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text());
    AbreListaEscolha(QStringLiteral("Selecione um Nº de Ordem de Expedição"),
                     volumes::SqlListaOrdens(chave, sessao().ServidorDados));
}

// --- the volume list ----------------------------------------------------------------------------

void frmMovZQOeVol::preencheVolume(SaidaConsulta &saida, int linha, const volumes::VolumeLista &v)
{
    namespace nome = valorVolume;
    const Grade &g = *saida.grade();
    // The order's number on its first row only.
    const bool primeira = linha == g.fixedRows() || g.textMatrix(linha - 1, colunaVolume::OrdemOculta) != v.ordem;
    // The gross weight is the unit gross weight times the quantity, e.g. 2.5 × 4 gives 10;
    // "Ult.Alteração" takes the date part of the volume's emissao.
    RegistrosEmMemoria registro({{{nome::OrdemMostrada, primeira ? v.ordem : QString()},
                                  {nome::Ordem, v.ordem},
                                  {nome::Volume, v.volume},
                                  {nome::Item, v.item},
                                  {nome::Descricao, v.descricao},
                                  {nome::UnidadeMedida, v.unidadeMedida},
                                  {nome::PesoUnitario, v.pesoBruto.formata(FormatoQuantidade)},
                                  {nome::Quantidade, v.quantidade.formata(FormatoQuantidade)},
                                  {nome::Peso, (v.pesoBruto * v.quantidade).formata(FormatoQuantidade)},
                                  {nome::Alteracao, DataGradeOuVazia(v.emissao.date())},
                                  {nome::Matricula, v.matricula},
                                  {nome::EmissaoOrdem, DataGradeOuVazia(v.emissaoOrdem)}}});
    // A fresh lookup cache for each row; nothing is shared between rows.
    CacheConsulta cache;
    tabelaVolumes().escreveEm(saida, linha, QStringLiteral("VO"), registro, cache);
}

void frmMovZQOeVol::CarregaVolumes()
{
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsultaT;
    const TabelaColunas &tabela = tabelaVolumes();
    IniciaGrade(g, *this, 2, tabela.visiveis());
    SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
    tabela.escreveTitulos(saida);

    int linha = 0;
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeConsulta;
    fim.linhaVazia = FimGrade::LinhaVazia::Sempre;
    fim.fixa = fim.mostra = true;
    PreencheGrade(g, [&] {
        QString ordemAnterior;
        for (const volumes::VolumeLista &v : volumes::Volumes(PostoEstoque::daSessao(), faixa())) {
            // A blank row between two orders.
            if (linha > 0 && v.ordem != ordemAnterior) {
                g.setRows(linha + 2);
                ++linha;
            }
            ordemAnterior = v.ordem;
            // The grid grows one row at a time, so after each step its last row is the one filled
            // or left blank; a change of order costs one extra row first.
            g.setRows(linha + 2);
            ++linha;
            preencheVolume(saida, linha, v);
        }
    }, fim);
}

// --- the generation -----------------------------------------------------------------------------

void frmMovZQOeVol::gera()
{
    // fim gives back "&Limpar" and "&Fim" on every way out, including the rethrow below.
    ui.cmdLimpar->setEnabled(false);
    ui.cmdFim->setEnabled(false);
    const auto fim = [this] {
        ui.cmdLimpar->setEnabled(true);
        ui.cmdFim->setEnabled(true);
    };
    // ConsisteCampos replays the range check, which reloads the list before anything is generated.
    if (!ConsisteCampos()) {
        fim();
        return;
    }
    const volumes::FaixaOrdens f = faixa();
    const PostoEstoque posto = PostoEstoque::daSessao();
    bool segue = true;
    try {
        // Linked volumes stop the run outright; existing volumes stop it only when the question is
        // answered no.
        if (volumes::ExistemVinculos(posto, f)) {
            Aviso(TextoVolumesVinculados);
            segue = false;
        } else if (volumes::ExistemVolumes(posto, f) && !Pergunta(TextoRegerarVolumes)) {
            segue = false;
        }
    } catch (...) {
        // The window's guard shows the failure; "&Limpar" and "&Fim" come back first.
        fim();
        throw;
    }
    // On a stop the list is reloaded and the hint cleared, with the focus back on the range's
    // start.
    if (!segue) {
        ui.txtOrdemExpInicial->setFocus(Qt::OtherFocusReason);
        CarregaVolumes();
        dica({});
        fim();
        return;
    }

    // The button is off during the run and is turned off again after it.
    ui.cmdCalcular->setEnabled(false);
    Ampulheta ampulheta;
    dica(TextoGerandoVolumes);
    const volumes::ResultadoGeracao r = volumes::GeraVolumes(posto, f);
    mostraResultado(r);
    // Without a connection the list cannot be read; the window stays as it is.
    if (!r.conexaoPerdida)
        CarregaVolumes();
    dica({});
    // The generation leaves the button off until the range check passes again.
    ui.cmdCalcular->setEnabled(false);
    fim();
}

// The outcome is reported by precedence: linked volumes, a lost connection, a failure outside any
// order, nothing to do, then the refusals one by one.
void frmMovZQOeVol::mostraResultado(const volumes::ResultadoGeracao &r)
{
    if (r.vinculadas) {
        Aviso(TextoVolumesVinculados);
        return;
    }
    if (r.conexaoPerdida) {
        // With the connection lost, the orders are split into generated, not altered (refused or
        // interrupted) and of unknown state, each list trimmed for the message.
        QStringList geradas;
        for (const QString &o : r.geradas)
            geradas << o.trimmed();
        QStringList naoAlteradas;
        for (const volumes::OrdemRecusada &o : r.recusadas)
            naoAlteradas << o.ordem.trimmed();
        for (const QString &o : r.interrompidas)
            naoAlteradas << o.trimmed();
        QStringList desconhecidas;
        for (const QString &o : r.desconhecidas)
            desconhecidas << o.trimmed();
        Aviso(TextoExecucaoInterrompida(volumes::TextoGeracaoInterrompida, volumes::TextoOrdensGeradas, geradas,
                                        QStringLiteral("Ordens de Expedição não alteradas"), naoAlteradas,
                                        volumes::TextoOrdensSituacaoDesconhecida, desconhecidas));
        return;
    }
    if (r.falhaForaDeOrdem) {
        // The range could not be read: nothing was written.
        Aviso(ComMotivo(TextoVolumesAssociados, *r.falha));
        return;
    }
    // No order generated, refused or discarded means the range held nothing to treat.
    if (r.geradas.isEmpty() && r.recusadas.empty() && r.descartadas.isEmpty()) {
        Aviso(TextoSemOrdensTratar);
        return;
    }
    // One warning per kind of refusal, then the orders left as they were.
    std::set<volumes::MotivoRecusa> vistos;
    QStringList naoAlteradas;
    // Every refused order enters the not-altered list, including ChaveDuplicada, which has no
    // warning of its own; Excedida warns per order, the other reasons once each, as vistos.insert
    // reports whether the reason is new.
    for (const volumes::OrdemRecusada &o : r.recusadas) {
        naoAlteradas << o.ordem.trimmed();
        switch (o.motivo) {
        case volumes::MotivoRecusa::Excedida:
            Aviso(QStringLiteral("Ordem de Expedição ") + o.ordem.trimmed() + TextoExcedeVolumes);
            break;
        case volumes::MotivoRecusa::Bloqueio:
            if (vistos.insert(o.motivo).second)
                Aviso(TextoRegistroBloqueado);
            break;
        case volumes::MotivoRecusa::Associados:
            if (vistos.insert(o.motivo).second)
                Aviso(TextoVolumesAssociados);
            break;
        case volumes::MotivoRecusa::Falha:
            // A failed database call shows the text of a refusal by related rows with the
            // database's reason, once.
            if (vistos.insert(o.motivo).second)
                Aviso(r.falha ? ComMotivo(TextoVolumesAssociados, *r.falha) : TextoVolumesAssociados);
            break;
        case volumes::MotivoRecusa::Encerrada:
            if (vistos.insert(o.motivo).second)
                Aviso(volumes::TextoVolumeOrdemEncerrada);
            break;
        case volumes::MotivoRecusa::Vinculada:
            if (vistos.insert(o.motivo).second)
                Aviso(TextoVolumesVinculados);
            break;
        case volumes::MotivoRecusa::ChaveDuplicada:
            break;
        }
    }
    if (!naoAlteradas.isEmpty())
        Aviso(TextoOrdensNaoAlteradas + ListaOrdens(naoAlteradas));
    // Orders whose items lack a location are listed apart, after the refusals.
    if (!r.semLocalizacao.isEmpty())
        Aviso(TextoItensSemLocalizacao + ListaOrdens(r.semLocalizacao));
}

// --- the detail window --------------------------------------------------------------------------

void frmMovZQOeVol::semVolumes()
{
    // The message puts the focus back on the unit.
    falha(TextoSemVolumes, ui.txtUnidade);
}

void frmMovZQOeVol::abreVolume(int linha)
{
    const Grade &g = *ui.grdconsultaT;
    namespace c = colunaVolume;
    // Rows outside the data, the title row and blank separator rows (empty volume column) give the
    // no-volumes message instead of a detail window.
    if (linha < g.fixedRows() || linha >= g.rows() || g.textMatrix(linha, c::Volume).trimmed().isEmpty()) {
        semVolumes();
        return;
    }
    // The order comes from the hidden column, since the shown one is blank after an order's first
    // row.
    frmMovZQOeVolDet::abre(*this, {ui.txtUnidade->text(), ui.txtTipoEmpresa->text(), ui.txtCódigoEmpresa->text(),
                                   ui.lblNomeEmpresa->text(), g.textMatrix(linha, c::OrdemOculta),
                                   g.textMatrix(linha, c::Volume), g.textMatrix(linha, c::Item),
                                   g.textMatrix(linha, c::Descricao), g.textMatrix(linha, c::UnidadeMedida),
                                   g.textMatrix(linha, c::PesoUnitario), g.textMatrix(linha, c::Quantidade),
                                   g.textMatrix(linha, c::Alteracao), g.textMatrix(linha, c::Matricula)});
}

void frmMovZQOeVol::retornoFilha(const QString &palavra)
{
    // Only "Voltar" replays the silent range check, which reloads the list with what the detail
    // window changed; other words are ignored.
    if (palavra == QLatin1String("Voltar"))
        valida(ui.txtOrdemExpFinal, ModoValidacao::Silencioso);
}

// --- clearing -----------------------------------------------------------------------------------

void frmMovZQOeVol::limpa()
{
    Ampulheta ampulheta;
    ui.grdconsultaT->setEnabled(false);
    ui.grdconsultaT->setVisible(false);
    ui.cmdCalcular->setEnabled(false);
    ui.txtUnidade->clear();
    // The type goes back to "D" and the range back to the band's defaults, with the list and the
    // button off until the next check.
    ui.txtTipoEmpresa->setText(QStringLiteral("D"));
    ui.txtCódigoEmpresa->clear();
    ui.lblNomeEmpresa->clear();
    m_faixa.padroes();
    restauraRotulos();
    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq
