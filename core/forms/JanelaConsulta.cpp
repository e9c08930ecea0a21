#include "core/forms/JanelaConsulta.h"

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmCalendar.h"
#include "core/dialogs/frmGridAll.h"
#include "core/dialogs/frmTabExpGrid.h"
#include "core/forms/CampoMascara.h"
#include "core/forms/Erros.h"
#include "core/forms/Menu.h"
#include "core/reports/Relatorio.h"
#include "platform/Dao.h"

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace zq {

namespace {
// The treatment of a printing action: a cancelled job ends quietly.
TratamentoErro TratamentoImpressao()
{
    TratamentoErro t;
    t.impressao = true;
    return t;
}
}   // namespace

namespace {

const QString TextoDataInvalida = QStringLiteral("Data inválida, formato incorreto");
const QString TextoDataFinalMenor = QStringLiteral("Data Final deve ser maior ou igual a data inicial");
const QString TextoSemInformacao = QStringLiteral("Não existe informação para os parâmetros informados.");

QString semBrancosADireita(const QString &t)
{
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1).isSpace())
        --n;
    return t.left(n);
}

// Clears the flag when the consult or print ends, whatever way it ends.
struct Ocupacao {
    bool &flag;
    explicit Ocupacao(bool &f) : flag(f) { flag = true; }
    ~Ocupacao() { flag = false; }
};

}   // namespace

// ---- SaidaConsulta -------------------------------------------------------------------------

SaidaConsulta::SaidaConsulta(Grade *grade, const QFont &fonte) : m_grade(grade), m_fonte(fonte) {}

void SaidaConsulta::inicia(int colunas, int linhasTitulo)
{
    m_colunas = colunas;
    m_linhasTitulo = linhasTitulo;
    m_grade->setRows(linhasTitulo);
    m_grade->clear();
    m_grade->setCols(colunas + 1);   // the kind tag lives in the hidden last column
    for (int c = 0; c <= colunas; ++c)
        m_grade->setColWidth(c, 0);
}

int SaidaConsulta::novaLinha(const QString &tag)
{
    m_grade->setRows(m_grade->rows() + 1);
    const int linha = m_grade->rows() - 1;
    if (!tag.isEmpty())
        m_grade->setTextMatrix(linha, m_colunas, tag);
    return linha;
}

void SaidaConsulta::celula(int linha, int coluna, int alinhamento, const QString &texto)
{
    const int necessaria = LarguraCelula(m_fonte, semBrancosADireita(texto));
    if (m_grade->colWidth(coluna) < necessaria)
        m_grade->setColWidth(coluna, necessaria);
    m_grade->setCellAlignment(linha, coluna, alinhamento);
    m_grade->setTextMatrix(linha, coluna, texto);
}

void SaidaConsulta::negrito(int linha, int coluna, bool sim) { m_grade->setCellFontBold(linha, coluna, sim); }

void SaidaConsulta::sublinhado(int linha, int coluna, bool sim) { m_grade->setCellFontUnderline(linha, coluna, sim); }

int SaidaConsulta::linhasDados() const { return std::max(0, m_grade->rows() - m_linhasTitulo); }

QString TagLinhaGrade(const Grade &grade, int linha)
{
    if (grade.cols() < 2 || linha < 0 || linha >= grade.rows())
        return {};
    return grade.textMatrix(linha, grade.cols() - 1);
}

std::vector<LinhaGrade> LinhasDaGrade(const Grade &grade, int linhasTitulo)
{
    std::vector<LinhaGrade> linhas;
    const int visiveis = std::max(0, grade.cols() - 1);
    for (int l = linhasTitulo; l < grade.rows(); ++l) {
        LinhaGrade x;
        x.textos.reserve(visiveis);
        for (int c = 0; c < visiveis; ++c)
            x.textos.append(grade.textMatrix(l, c));
        x.tag = TagLinhaGrade(grade, l);
        linhas.push_back(std::move(x));
    }
    return linhas;
}

QString DataCabecalho(const QString &digitos)
{
    const QString d = SoDigitos(digitos);
    if (d.isEmpty())
        return {};
    // The number's digits fill the pattern from the right; places left of its first digit stay
    // empty, the slashes always print.
    QString numero = QString::number(d.toLongLong());
    if (numero == QLatin1String("0"))
        numero.clear();
    const QString padrao = QStringLiteral("##/##/####");
    QString saida;
    qsizetype k = numero.size();
    for (qsizetype i = padrao.size() - 1; i >= 0; --i) {
        if (padrao.at(i) == QLatin1Char('#')) {
            if (k > 0)
                saida.prepend(numero.at(--k));
        } else {
            saida.prepend(padrao.at(i));
        }
    }
    return numero.left(k) + saida;
}

// ---- declaration -----------------------------------------------------------------------------

JanelaConsulta::JanelaConsulta(QWidget *parent) : JanelaFilha(parent) {}

JanelaConsulta::CampoFaixa &JanelaConsulta::CampoFaixa::lista(const QString &titulo, const QString &sql)
{
    m_j->m_campos[size_t(m_indice)].tituloLista = titulo;
    m_j->m_campos[size_t(m_indice)].sqlLista = sql;
    return *this;
}

JanelaConsulta::CampoFaixa &JanelaConsulta::CampoFaixa::seletor(std::function<void()> abre)
{
    m_j->m_campos[size_t(m_indice)].seletor = std::move(abre);
    return *this;
}

JanelaConsulta::CampoFaixa &JanelaConsulta::CampoFaixa::mantemAspasAoSair()
{
    m_j->m_campos[size_t(m_indice)].mantemAspas = true;
    return *this;
}

JanelaConsulta::CampoFaixa &JanelaConsulta::CampoFaixa::checa(Checagem c)
{
    m_j->m_campos[size_t(m_indice)].checagem = std::move(c);
    return *this;
}

JanelaConsulta::CampoFaixa &JanelaConsulta::CampoFaixa::abertoNoPadrao()
{
    m_j->m_campos[size_t(m_indice)].abertoNoPadrao = true;
    return *this;
}

JanelaConsulta::CampoFaixa JanelaConsulta::campoFaixa(QWidget *controle, TipoCampoFaixa tipo, int largura,
                                                      const QString &padrao)
{
    DeclaracaoCampo d;
    d.controle = controle;
    d.tipo = tipo;
    d.largura = largura;
    d.padrao = padrao;
    m_campos.push_back(std::move(d));
    return CampoFaixa(int(m_campos.size()) - 1, this);
}

void JanelaConsulta::parFaixa(QWidget *inicio, QWidget *fim, const QString &mensagem, QWidget *foco,
                              QWidget *tipoInicio, QWidget *tipoFim)
{
    for (DeclaracaoCampo &d : m_campos)
        if (d.controle == fim && d.tipo == TipoCampoFaixa::Data) {
            d.inicioData = inicio;
            return;
        }
    m_pares.push_back({inicio, fim, foco ? foco : fim, tipoInicio, tipoFim, mensagem});
}

void JanelaConsulta::grupoOpcoes(const QString &nome, const QList<QAbstractButton *> &opcoes)
{
    DeclaracaoGrupo g;
    g.nome = nome;
    for (QAbstractButton *b : opcoes)
        g.botoes.append(b);
    m_grupos.push_back(std::move(g));
}

void JanelaConsulta::caixaMarcacao(QAbstractButton *caixa, bool marcadaPorPadrao)
{
    DeclaracaoGrupo g;
    g.nome = caixa->objectName();
    g.botoes.append(caixa);
    g.caixa = true;
    g.marcada = marcadaPorPadrao;
    m_grupos.push_back(std::move(g));
}

QWidget *JanelaConsulta::primeiroCampo() const
{
    for (const DeclaracaoCampo &d : m_campos)
        if (d.controle && d.tipo != TipoCampoFaixa::Tipo)
            return d.controle;
    return nullptr;
}

void JanelaConsulta::preparaConsulta(const QString &titulo, const Opcoes &opcoes)
{
    m_opcoes = opcoes;
    m_titulo = titulo;
    m_grade = janela()->findChild<Grade *>(QStringLiteral("grdconsulta"));
    if (!m_grade)
        throw ErroExecucao(ErroControleInexistente, QStringLiteral("grdconsulta"));
    m_grade->setDirecaoOrdenacao(&m_direcao);
    connect(m_grade, &Grade::cliqueTitulo, this, [this](int, int coluna) {
        if (m_grade->fixedRows() > 0)
            m_instantaneo.colunaOrdenacao = coluna;
    });

    QWidget *consultar = controle(QStringLiteral("cmdConsultar"));
    QWidget *fim = controle(QStringLiteral("cmdFim"));

    // The band's Enter chain, in the order of declaration.
    std::vector<size_t> cadeia;
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].controle && m_campos[i].tipo != TipoCampoFaixa::Tipo)
            cadeia.push_back(i);
    for (size_t k = 0; k < cadeia.size(); ++k) {
        const size_t i = cadeia[k];
        QWidget *w = m_campos[i].controle;
        Campo c = campo(w);
        if (k + 1 < cadeia.size())
            c.proximo({m_campos[cadeia[k + 1]].controle.data()});
        else if (m_opcoes.enterFinalParaFim)
            c.proximo({consultar, fim});
        else
            c.proximo({consultar});
        if (m_opcoes.passaFocoSemConsultar)
            c.aoEntrar([this, consultar] {
                if (consultar && !consultar->isEnabled())
                    janela()->setFocus(Qt::OtherFocusReason);
            });
        if (m_campos[i].tipo == TipoCampoFaixa::Data) {
            auto *mascara = qobject_cast<CampoMascara *>(w);
            c.checa([this, i](ModoValidacao m) { return checaData(m_campos[i], m); });
            c.aoSair([mascara] {
                if (mascara)
                    mascara->defineValor(AjustaSeculo(mascara->valor()));
            });
            c.seletor([mascara] { AbreCalendario(mascara); });
        } else {
            if (m_opcoes.tiraAspasAoSair && !m_campos[i].mantemAspas)
                c.aoSair([this, w] { escreveCampo(w, TiraAspas(valorCampo(w))); });
            if (m_campos[i].checagem)
                c.checa(m_campos[i].checagem);
            const DeclaracaoCampo &d = m_campos[i];
            if (d.seletor)
                c.seletor(d.seletor);
            else if (!d.tituloLista.isEmpty())
                c.seletor([titulo = d.tituloLista, sql = d.sqlLista] { AbreListaEscolha(titulo, sql); });
        }
    }
    // A type field stays out of the chain; its own check and picker still answer Enter and F2
    // (a pick writes into it).
    for (const DeclaracaoCampo &d : m_campos) {
        if (!d.controle || d.tipo != TipoCampoFaixa::Tipo)
            continue;
        if (!d.checagem && !d.seletor && d.tituloLista.isEmpty())
            continue;
        Campo c = campo(d.controle);
        if (d.checagem)
            c.checa(d.checagem);
        if (d.seletor)
            c.seletor(d.seletor);
        else if (!d.tituloLista.isEmpty())
            c.seletor([titulo = d.tituloLista, sql = d.sqlLista] { AbreListaEscolha(titulo, sql); });
    }

    // Option buttons and check boxes: Enter is their click (a check box keeps its mark).
    for (const DeclaracaoGrupo &g : m_grupos)
        for (const QPointer<QAbstractButton> &b : g.botoes) {
            if (!b)
                continue;
            connect(b.data(), &QAbstractButton::clicked, this, [this] { cliqueOpcao(); });
            QAbstractButton *botao = b.data();
            Campo c = campo(botao);
            if (g.caixa)
                c.aoEnter([this] { cliqueOpcao(); });
            else
                c.aoEnter([botao] { botao->click(); });
            if (m_opcoes.passaFocoSemConsultar)
                c.aoEntrar([this, consultar] {
                    if (consultar && !consultar->isEnabled())
                        janela()->setFocus(Qt::OtherFocusReason);
                });
        }

    auto liga = [this](const char *nome, void (JanelaConsulta::*acao)()) {
        if (auto *b = qobject_cast<QAbstractButton *>(controle(QString::fromLatin1(nome))))
            connect(b, &QAbstractButton::clicked, this, [this, acao] { (this->*acao)(); });
    };
    liga("cmdConsultar", &JanelaConsulta::consulta);
    liga("cmdImprimir", &JanelaConsulta::imprime);
    liga("cmdGeraArq", &JanelaConsulta::geraArquivo);
    liga("cmdLimpar", &JanelaConsulta::limpa);
    if (auto *b = qobject_cast<QAbstractButton *>(fim))
        connect(b, &QAbstractButton::clicked, this, [this] {
            if (!m_ocupada)
                fecha();
        });

    defineLegenda(m_titulo, m_opcoes.empresaNaLegenda);

    // The state after opening.
    for (DeclaracaoCampo &d : m_campos)
        escreveCampo(d.controle, d.padrao);
    opcoesPadrao();
    DesabilitaBotoes();
    m_grade->setEnabled(m_opcoes.gradeNaAbertura);
    m_grade->setVisible(m_opcoes.gradeNaAbertura);
    habilita(QStringLiteral("cmdConsultar"), m_opcoes.consultarNaAbertura);
    if (QWidget *primeiro = primeiroCampo())
        primeiro->setFocus(Qt::OtherFocusReason);
}

// ---- fields ----------------------------------------------------------------------------------

QString JanelaConsulta::valorCampo(const QWidget *controle) const
{
    if (auto *m = qobject_cast<const CampoMascara *>(controle))
        return m->valor();
    if (auto *l = qobject_cast<const QLineEdit *>(controle))
        return l->text();
    return {};
}

void JanelaConsulta::escreveCampo(QWidget *controle, const QString &texto)
{
    if (auto *m = qobject_cast<CampoMascara *>(controle))
        m->defineValor(texto);
    else if (auto *l = qobject_cast<QLineEdit *>(controle))
        l->setText(texto);
}

bool JanelaConsulta::abertoNoPadrao(const QWidget *controle) const
{
    for (const DeclaracaoCampo &d : m_campos) {
        if (d.controle != controle)
            continue;
        if (!d.abertoNoPadrao)
            return false;
        QString padrao = d.padrao;
        if (d.tipo == TipoCampoFaixa::Texto)
            padrao = PreencheTexto(padrao, d.largura);
        else if (d.tipo == TipoCampoFaixa::Numero)
            padrao = PreencheNumero(padrao, d.largura);
        return valorCampo(controle) == padrao;
    }
    return false;
}

bool JanelaConsulta::checaData(DeclaracaoCampo &d, ModoValidacao modo)
{
    Q_UNUSED(modo);
    QWidget *w = d.controle;
    QString valor = valorCampo(w).trimmed();
    QDate data;
    if (!valor.isEmpty()) {
        AjustaSeculo(valor);
        escreveCampo(w, valor);
        if (valor.size() == 8)
            data = QDate::fromString(valor, QStringLiteral("ddMMyyyy"));
        if (!data.isValid())
            return falha(TextoDataInvalida);
        escreveCampo(w, data.toString(QStringLiteral("ddMMyyyy")));
    }
    QWidget *inicio = d.inicioData;
    if (inicio && !valorCampo(inicio).trimmed().isEmpty()) {
        // The start field's check, replayed quietly; a failure already showed its message and
        // holds the focus there.
        if (!valida(inicio, ModoValidacao::Silencioso))
            return false;
        const QDate de = QDate::fromString(valorCampo(inicio), QStringLiteral("ddMMyyyy"));
        if (data.isValid() && de > data)
            return falha(TextoDataFinalMenor);
    }
    return true;
}

bool JanelaConsulta::ValidaSelecao()
{
    for (DeclaracaoCampo &d : m_campos) {
        if (d.tipo == TipoCampoFaixa::Texto)
            escreveCampo(d.controle, PreencheTexto(valorCampo(d.controle), d.largura));
        else if (d.tipo == TipoCampoFaixa::Livre)
            escreveCampo(d.controle, TiraAspas(valorCampo(d.controle)));
        else if (d.tipo == TipoCampoFaixa::Numero)
            escreveCampo(d.controle, PreencheNumero(valorCampo(d.controle), d.largura));
    }
    // The fields' own checks and the date checks, in the order of declaration.
    for (DeclaracaoCampo &d : m_campos)
        if ((d.tipo == TipoCampoFaixa::Data || d.checagem) && d.controle
            && !valida(d.controle, ModoValidacao::Silencioso))
            return false;
    for (const DeclaracaoPar &p : m_pares) {
        // An end still at its open default bounds nothing.
        if (abertoNoPadrao(p.fim))
            continue;
        const QString de = (p.tipoInicio ? valorCampo(p.tipoInicio) : QString()) + valorCampo(p.inicio);
        const QString ate = (p.tipoFim ? valorCampo(p.tipoFim) : QString()) + valorCampo(p.fim);
        if (de > ate) {
            janela()->setFocus(Qt::OtherFocusReason);
            return falha(p.mensagem, p.foco);
        }
    }
    return checaSelecao();
}

// ---- buttons and options -----------------------------------------------------------------------

void JanelaConsulta::habilita(const QString &nome, bool sim)
{
    if (QWidget *w = controle(nome))
        w->setEnabled(sim);
}

// Options back to their defaults, quietly: their click handlers do nothing meanwhile.
void JanelaConsulta::opcoesPadrao()
{
    emModo(ModoValidacao::Silencioso, [this] {
        for (const DeclaracaoGrupo &g : m_grupos) {
            if (g.caixa) {
                if (g.botoes.value(0))
                    g.botoes[0]->setChecked(g.marcada);
            } else if (g.botoes.value(0)) {
                g.botoes[0]->setChecked(true);
            }
        }
    });
}

void JanelaConsulta::DesabilitaBotoes()
{
    habilita(QStringLiteral("cmdConsultar"), false);
    habilita(QStringLiteral("cmdImprimir"), false);
    habilita(QStringLiteral("cmdGeraArq"), false);
}

void JanelaConsulta::cliqueOpcao()
{
    if (modo() != ModoValidacao::Interativo || m_ocupada)
        return;
    QWidget *imprimir = controle(QStringLiteral("cmdImprimir"));
    QWidget *consultar = controle(QStringLiteral("cmdConsultar"));
    if (imprimir && imprimir->isEnabled())
        consulta();
    else if (consultar && consultar->isEnabled())
        consultar->setFocus(Qt::OtherFocusReason);
}

InstantaneoConsulta JanelaConsulta::tiraInstantaneo() const
{
    InstantaneoConsulta i;
    i.servidor = sessao().ServidorDados;
    for (const DeclaracaoCampo &d : m_campos)
        if (d.controle)
            i.textos.insert(d.controle->objectName(), valorCampo(d.controle));
    for (const DeclaracaoGrupo &g : m_grupos) {
        int escolha = 0;
        for (int k = 0; k < g.botoes.size(); ++k)
            if (g.botoes[k] && g.botoes[k]->isChecked())
                escolha = g.caixa ? 1 : k;
        i.opcoes.insert(g.nome, escolha);
    }
    for (const DeclaracaoCampo &d : m_campos)
        if (d.controle && abertoNoPadrao(d.controle))
            i.abertos.insert(d.controle->objectName());
    i.leiaute = leiaute();
    return i;
}

// ---- consult ---------------------------------------------------------------------------------

void JanelaConsulta::consulta()
{
    if (m_ocupada || !m_consulta)
        return;
    if (!ValidaSelecao()) {
        if (m_opcoes.recusaEscondeGrade) {
            m_grade->setEnabled(false);
            m_grade->hide();
        }
        return;
    }
    InstantaneoConsulta inst = tiraInstantaneo();
    Ocupacao ocupacao(m_ocupada);

    limpaResultados();
    DesabilitaBotoes();
    habilita(QStringLiteral("cmdLimpar"), false);
    habilita(QStringLiteral("cmdFim"), false);
    Ampulheta ampulheta;
    m_grade->setEnabled(false);
    m_grade->hide();
    repaint();
    m_cache.limpa();

    auto reabre = [this] {
        habilita(QStringLiteral("cmdConsultar"), true);
        habilita(QStringLiteral("cmdLimpar"), true);
        habilita(QStringLiteral("cmdFim"), true);
    };

    SaidaConsulta saida(m_grade, janela()->font());
    try {
        preparaLeitura(inst);
        const QString existe = m_consulta->existencia(inst);
        if (!existe.isEmpty()) {
            const dao::Recordset rs = sessao().banco().openRecordset(existe);
            if (rs.eof() || rs.value(0).isNull()) {
                reabre();
                ampulheta.restaura();
                janela()->setFocus(Qt::OtherFocusReason);
                falha(TextoSemInformacao, primeiroCampo());
                return;
            }
        }
        montaGrade(saida, inst);
        m_linhasTitulo = saida.linhasTitulo();
        dao::Recordset rs = sessao().banco().openRecordset(m_consulta->principal(inst));
        preenche(saida, rs, inst);
        if (saida.linhasDados() > 0) {
            habilita(QStringLiteral("cmdImprimir"), true);
            habilita(QStringLiteral("cmdGeraArq"), true);
        } else {
            const int linha = saida.novaLinha();
            if (m_opcoes.semMovimento)
                saida.celula(linha, 0, 1, TextoSemMovimento);
        }
    } catch (const ErroExecucao &e) {
        if (e.numero() != ErroSemMemoria || m_opcoes.capacidadeEncerra) {
            ampulheta.restaura();
            if (TrataErro(e) == Reacao::Fatal)
                return;
            reabre();
            return;
        }
        // The grid is out of room: the rows read so far stay, and the report says it is cut.
        inst.cortada = true;
        habilita(QStringLiteral("cmdImprimir"), true);
        habilita(QStringLiteral("cmdGeraArq"), true);
        ampulheta.restaura();
        mensagens().mostra({TipoCaixa::Simples, TextoCapacidadeConsulta, {}});
        ampulheta.retoma();
    } catch (const std::exception &e) {
        ampulheta.restaura();
        if (TrataErro(e) == Reacao::Fatal)
            return;
        reabre();
        return;
    }

    m_instantaneo = inst;
    concluiGrade(saida, inst);

    Grade *g = m_grade;
    if (g->rows() > m_opcoes.linhasParaMostrar) {
        g->setFixedRows(m_opcoes.linhasFixasAoFim >= 0 ? m_opcoes.linhasFixasAoFim : saida.linhasTitulo());
        g->setFixedCols(m_opcoes.colunasFixasAoFim);
        g->setRow(m_opcoes.linhaAtualAoFim >= 0 ? m_opcoes.linhaAtualAoFim : saida.linhasTitulo());
        g->setCol(m_opcoes.colunaAtualAoFim);
        g->setEnabled(true);
        g->show();
        if (!m_opcoes.mantemFocoAoFim)
            g->setFocus(Qt::OtherFocusReason);
    }
    ampulheta.restaura();
    repaint();
    reabre();
}

// ---- print -----------------------------------------------------------------------------------

void JanelaConsulta::imprime()
{
    if (m_ocupada)
        return;
    const InstantaneoConsulta inst = m_instantaneo;
    const std::vector<LinhaGrade> linhas = LinhasDaGrade(*m_grade, m_linhasTitulo);
    const EntradaMenu *entrada = EntradaMenuPorFormulario(nome());
    const QString legendaMenu = entrada ? entrada->legenda : QString();
    {
        Ocupacao ocupacao(m_ocupada);
        try {
            Relatorio rel;
            if (!rel.abre(OrientacaoPaisagem))
                return;
            repaint();
            janela()->setFocus(Qt::OtherFocusReason);
            Ampulheta ampulheta;
            DesabilitaBotoes();
            auto imprimeLinha = [&rel](const LinhaImpressa &l) {
                for (const TrechoImpresso &t : l)
                    rel.imprime(t.coluna, t.texto);
                rel.fimLinha();
            };
            rel.defineCabecalho([&] {
                rel.cabecalhoPadrao(legendaMenu, tituloRelatorio(inst));
                for (const LinhaImpressa &l : cabecalhoRelatorio(inst))
                    imprimeLinha(l);
                rel.regua();
                return linhasCabecalho(inst);
            });
            for (const LinhaGrade &linha : linhas) {
                rel.quebra(m_opcoes.margemPagina);
                for (const LinhaImpressa &l : linhasRelatorio(linha, inst))
                    imprimeLinha(l);
            }
            if (inst.cortada) {
                rel.quebra(m_opcoes.margemPagina);
                rel.linha(1, TextoRelatorioCortado);
            }
            rel.encerra();
        } catch (const std::exception &e) {
            if (TrataErro(e, TratamentoImpressao()) == Reacao::Fatal)
                return;
        }
    }
    habilita(QStringLiteral("cmdConsultar"), true);
    habilita(QStringLiteral("cmdImprimir"), true);
    habilita(QStringLiteral("cmdGeraArq"), true);
    habilita(QStringLiteral("cmdLimpar"), true);
    habilita(QStringLiteral("cmdFim"), true);
    QWidget *foco = m_opcoes.focoAposImpressao ? m_opcoes.focoAposImpressao.data() : controle(QStringLiteral("cmdFim"));
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
}

// ---- export, clear ---------------------------------------------------------------------------

void JanelaConsulta::geraArquivo()
{
    if (m_ocupada)
        return;
    QPointer<QAction> entrada = m_opcoes.exportaDesabilitaEntrada ? entradaMenu() : nullptr;
    janela()->setEnabled(false);
    if (entrada)
        entrada->setEnabled(false);
    try {
        frmTabExpGrid::exporta(m_grade);
    } catch (const std::exception &e) {
        janela()->setEnabled(true);
        if (entrada)
            entrada->setEnabled(true);
        TrataErro(e);
        return;
    }
    janela()->setEnabled(true);
    if (entrada)
        entrada->setEnabled(true);
}

void JanelaConsulta::limpa()
{
    if (m_ocupada)
        return;
    m_grade->setEnabled(m_opcoes.gradeNaAbertura);
    m_grade->setVisible(m_opcoes.gradeNaAbertura);
    DesabilitaBotoes();
    for (DeclaracaoCampo &d : m_campos)
        escreveCampo(d.controle, d.padrao);
    opcoesPadrao();
    limpaResultados();
    limpaSelecao();
    habilita(QStringLiteral("cmdConsultar"), m_opcoes.consultarNaAbertura);
    if (QWidget *primeiro = primeiroCampo())
        primeiro->setFocus(Qt::OtherFocusReason);
}

}   // namespace zq
