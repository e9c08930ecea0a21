/*
 * Alternative addresses of one partner, keyed by the partner's type, the code shown in this
 * window's label and a two-position address number. The constructor loads the state and country
 * lists and wires each field's check, next field and selector. The partner window is asked for the
 * type and, where the duplicate checks and the address list need it, the code. Reading a key fills
 * the fields, and a write sends one insert, update or delete statement. After any write, and on
 * entering the key field, the fields clear or the grid reloads. Closing the window hands control
 * back to the partner window.
 */
#include "masterdata/frmTabZQEnd.h"

#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCEP.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/ColunasConsulta.h"
#include "core/forms/Documentos.h"
#include "core/forms/EstadoTelas.h"
#include "core/forms/Foco.h"
#include "core/forms/Mensagens.h"
#include "core/forms/PreenchimentoGrade.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"
#include "core/lookups/Consultas.h"
#include "masterdata/CadastroCEP.h"
#include "masterdata/CamposEmpresa.h"
#include "masterdata/ChecagensEndereco.h"
#include "masterdata/Empresas.h"
#include "masterdata/Enderecos.h"
#include "masterdata/frmTabZQCep.h"
#include "masterdata/frmTabZQDtc.h"

#include <QCloseEvent>

namespace zq {

namespace {

// The country set as the default in the constructor and the one brasil() compares the padded
// country field against.
const QString PaisBrasil = QStringLiteral("BR");

// The smallest total width that CompletaLargura is asked to give the visible columns once a fill
// succeeds.
constexpr int LarguraMinimaGradeEnderecos = 12070;

// The leading characters of a stored document read as a number (the sort keys of the grid).
QString ChaveNumerica(const QString &texto, int n)
{
    // Only the first n characters count, trimmed and read with a decimal point; the fraction is
    // dropped. For example, "0123456789…" with n = 10 is read as 123456789.
    const std::optional<Decimal> d = Decimal::lePonto(texto.left(n).trimmed());
    // Text that does not read as a number sorts as "0", so such rows come together at one end of a
    // numeric sort.
    return d ? d->truncado(0).textoSQL(0) : QStringLiteral("0");
}

// The record's names of an address's values and of its hidden sort keys.
namespace valorEndereco {
// Names under which PreencheGrade stores each row's values and which montaEnderecos' columns read
// back. Both must use the same names.
const QString Numero = QStringLiteral("NUM_ENDER");
const QString Rua = QStringLiteral("RUA_AV");
const QString NumeroRua = QStringLiteral("NRO");
const QString Complemento = QStringLiteral("COMPL");
const QString Bairro = QStringLiteral("BAIRRO_DIST");
const QString Cidade = QStringLiteral("CIDADE");
const QString CEP = QStringLiteral("CEP");
const QString UF = QStringLiteral("ESTADO");
const QString Pais = QStringLiteral("PAIS");
const QString CNPJ = QStringLiteral("CGC");
const QString CPF = QStringLiteral("CPF");
const QString InscricaoEstadual = QStringLiteral("INSC_EST");
// The "#" names hold the raw or numeric forms that the postal-code, CNPJ and CPF columns sort by.
// They are never shown.
const QString ChaveCEP = QStringLiteral("#CEP");
const QString ChaveCNPJ = QStringLiteral("#CGC");
const QString ChaveCPF = QStringLiteral("#CPF");
}   // namespace valorEndereco

// The addresses' grid: the address number, street, number, complement, district, city, postal
// code, UF, country, CNPJ, CPF, state registration. Text columns sort by themselves,
// case-sensitive; postal code, CNPJ and CPF by their numbers in the hidden columns.
TabelaColunas montaEnderecos()
{
    namespace v = valorEndereco;
    // Most columns are left-aligned; postal code, UF and country are centred.
    const auto e = Alinhamento::EsquerdaCentro, m = Alinhamento::CentroCentro;
    // A text column shows and sorts its own value, descending on the first click and ascending on
    // the next.
    const auto texto = [](const char *titulo, Alinhamento alinhamento, const QString &campo) {
        return ColunaConsulta{.titulos = {QString::fromUtf8(titulo)}, .alinhamento = alinhamento, .campo = campo,
                              .ordem = OrdemTextoExatoDesc, .ordemLigada = OrdemTextoExatoAsc};
    };
    // A numeric column shows the formatted value under 'campo' but sorts by the record's 'chave'
    // entry, ascending first.
    const auto numerica = [](const char *titulo, Alinhamento alinhamento, const QString &campo, const QString &chave) {
        return ColunaConsulta{.titulos = {QString::fromUtf8(titulo)}, .alinhamento = alinhamento, .campo = campo,
                              .chave = [chave](const Registro &r) { return r.texto(chave); },
                              .ordem = OrdemNumericaAsc, .ordemLigada = OrdemNumericaDesc};
    };
    TabelaColunas t;
    // Column 0 must stay the address number, because the grid's row handler in the constructor
    // copies column 0 into the key field.
    t.coluna(texto("", e, v::Numero))
        .coluna(texto("Rua", e, v::Rua))
        .coluna(texto("Numero", e, v::NumeroRua))
        .coluna(texto("Complemento", e, v::Complemento))
        .coluna(texto("Bairro", e, v::Bairro))
        .coluna(texto("Cidade", e, v::Cidade))
        .coluna(numerica("Cep", m, v::CEP, v::ChaveCEP))
        .coluna(texto("UF", m, v::UF))
        .coluna(texto("Pais", m, v::Pais))
        .coluna(numerica("CNPJ", e, v::CNPJ, v::ChaveCNPJ))
        .coluna(numerica("CPF", e, v::CPF, v::ChaveCPF))
        .coluna(texto("Insc. Estadual", e, v::InscricaoEstadual));
    return t;
}

const TabelaColunas &tabelaEnderecos()
{
    // Built once on first use and shared by the constructor's sort setup and every PreencheGrade,
    // so both see the same columns.
    static const TabelaColunas t = montaEnderecos();
    return t;
}

}   // namespace

frmTabZQEnd::frmTabZQEnd(frmTabZQDtc *empresa, QWidget *parent) : JanelaCadastro(parent), m_empresa(empresa)
{
    ui.setupUi(this);
    {
        // The hourglass covers the caption and the two list queries.
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Endereços Alternativos"), EmpresaNaLegenda::Abreviada);
        carregaLista(ui.txtEstado, cep::ListaEstados(), QStringLiteral("UNIDADE_FEDERACAO"));
        carregaLista(ui.txtPais, empresas::ListaPaises(), QStringLiteral("PAIS"));
        // A new window starts with country BR and the logged company's state; limpaCampos later
        // blanks both.
        ui.txtPais->setEditText(PaisBrasil);
        ui.txtEstado->setEditText(ObtemUFEmpresa());
    }
    desabilitaManutencao();

    // Builds a leave handler that strips quotes from the field it was made for.
    const auto semAspas = [](QLineEdit *c) { return [c] { c->setText(TiraAspas(c->text())); }; };

    // The key's selector lists the address numbers of the partner window's current type and code.
    chave(ui.txtCodEnd).proximo({ui.txtCGC}).seletor([this] {
        AbreListaEscolha(QStringLiteral("Selecione um código de endereço"),
                         enderecos::ListaEnderecos(tipoEmpresa(), codigoEmpresa()));
    });
    campo(ui.txtCGC).checa([this](ModoValidacao m) { return checaCNPJ(m); });
    campo(ui.txtCPF).checa([this](ModoValidacao m) { return checaCPF(m); });
    campo(ui.txtInscriçãoEstadual).checa([this](ModoValidacao m) { return checaInscricao(m); });
    // The postal-code selector opens the search dialog and then puts the focus back on the
    // postal-code field.
    campo(ui.txtCEP).checa([this](ModoValidacao m) { return checaCEP(m); }).seletor([this] {
        telas().TituloConsulta = QStringLiteral("Selecione um CEP");
        AbreBuscaCEP();
        ui.txtCEP->setFocus(Qt::OtherFocusReason);
    });
    campo(ui.txtEndereço).proximo({ui.txtNro}).aoSair(semAspas(ui.txtEndereço));
    campo(ui.txtNro).checa([this](ModoValidacao m) { return checaNumero(m); }).proximo({ui.txtComplemento});
    campo(ui.txtComplemento).proximo({ui.txtBairro}).aoSair(semAspas(ui.txtComplemento));
    campo(ui.txtBairro).proximo({ui.txtCidade}).aoSair(semAspas(ui.txtBairro));
    campo(ui.txtCidade).proximo({ui.txtEstado}).aoSair(semAspas(ui.txtCidade)).seletor([this] {
        AbreListaEscolha(QStringLiteral("Selecione uma Cidade"), cep::ListaCidades(ui.txtEstado->currentText()));
    });
    campo(ui.txtEstado).checa([this](ModoValidacao m) { return checaEstado(m); });
    // After the country the focus moves to the first of Incluir, Alterar or Fim.
    campo(ui.txtPais).checa([this](ModoValidacao m) { return checaPais(m); }).proximo({ui.cmdIncluir, ui.cmdAlterar, ui.cmdFim});
    // Links the state and country combos to the choice handling (ligaEscolha) so that a pick from
    // their lists is handled like a typed value.
    ligaEscolha(ui.txtEstado);
    ligaEscolha(ui.txtPais);

    ligaBotoes();

    Grade &g = *ui.grdconsulta;
    // The address number of the row picked.
    ligaGrade(&g, [this, &g](int linha) { ui.txtCodEnd->setText(g.textMatrix(linha, 0)); });
    tabelaEnderecos().defineOrdenacao(g);

    // The partner the addresses belong to.
    if (m_empresa) {
        ui.lbltxtRazaoSocial->setText(m_empresa->razaoSocial());
        ui.lbltxtCódigo->setText(m_empresa->codigoEmpresa());
    }
    ui.txtCodEnd->setFocus();
}

void frmTabZQEnd::carregaLista(QComboBox *lista, const QString &sql, const QString &coluna)
{
    // The list is cleared first, so a second load replaces its items instead of adding to them.
    lista->clear();
    dao::Recordset rs = sessao().banco().openRecordset(sql);
    for (; !rs.eof(); rs.moveNext())
        lista->addItem(rs.text(coluna));
}

// --- the partner -------------------------------------------------------------------------------

QString frmTabZQEnd::tipoEmpresa() const
{
    // QPointer turns null once the partner window is destroyed; from then on the type is empty.
    // The type is unquoted and padded to LarguraTipo, as the key columns hold it.
    return m_empresa ? PreencheTexto(TiraAspas(m_empresa->tipoEmpresa()), empresas::LarguraTipo) : QString();
}

// Read live from the partner window, unlike codigo(), which keeps the code captured at
// construction.
QString frmTabZQEnd::codigoEmpresa() const { return m_empresa ? m_empresa->codigoEmpresa() : QString(); }

// The code as copied into the label at construction; the key, writes, browsing and the grid use
// this one.
QString frmTabZQEnd::codigo() const { return ui.lbltxtCódigo->text(); }

QString frmTabZQEnd::numeroEndereco() const
{
    // Quotes stripped and padded to LarguraNumeroEndereco, the form that the key reads and the
    // writes store.
    return PreencheTexto(TiraAspas(ui.txtCodEnd->text()), enderecos::LarguraNumeroEndereco);
}

bool frmTabZQEnd::brasil() const
{
    // The country is compared after the same unquoting and padding that the stored column gets.
    return PreencheTexto(TiraAspas(ui.txtPais->currentText()), empresas::LarguraPais) == PaisBrasil;
}

void frmTabZQEnd::closeEvent(QCloseEvent *e)
{
    // The base class runs first; the partner window is told only when the close was accepted, so a
    // refused close leaves it as it was.
    JanelaFilha::closeEvent(e);   // the partner window is enabled again
    if (e->isAccepted() && m_empresa)
        m_empresa->enderecosFechados();
}

// --- the address number --------------------------------------------------------------------------

bool frmTabZQEnd::preparaChave(ModoValidacao)
{
    // The trimmed text is tested, so " 00 " is refused as the main address just like "00".
    const QString numero = ui.txtCodEnd->text().trimmed();
    if (numero.isEmpty())
        return falha(QStringLiteral("Código não pode ser brancos, informe um código"));
    if (numero == enderecos::EnderecoPrincipal)
        return falha(QStringLiteral("Endereço principal. Para novos endereços informe código diferente a 00"));
    // The padded number is written back, so the field shows exactly the key being read.
    ui.txtCodEnd->setText(numeroEndereco());
    return true;
}

QString frmTabZQEnd::leituraChave() const
{
    // The key is the triple of padded type, label code and padded address number.
    return enderecos::LeituraEndereco(tipoEmpresa(), codigo(), numeroEndereco());
}

void frmTabZQEnd::chaveConferida(bool, ModoValidacao)
{
    // The label stays red while the window is open.
    PintaTexto(ui.lblCodEnd, CorChaveAceita);
}

// Each time the key field is entered, the grid is reloaded from the database.
void frmTabZQEnd::aoEntrarChave(QWidget *) { PreencheGrade(); }

void frmTabZQEnd::mostraRegistro(const dao::Recordset &rs)
{
    const auto coluna = [&rs](const char *nome) { return rs.text(QString::fromLatin1(nome)); };
    ui.txtCodEnd->setText(coluna("AENDR_NUM_ENDER"));
    // "F" marks an address held under a CPF: the CNPJ shows zeros and the CPF its column. Any
    // other flag shows the CNPJ, skipping the stored column's first character, and zeros the CPF,
    // so at most one document is non-zero.
    if (coluna("AENDR_CGC_CPF") == QLatin1String("F")) {
        ui.txtCGC->defineValor(ZerosCNPJ);
        ui.txtCPF->defineValor(coluna("AENDR_CPF"));
    } else {
        ui.txtCGC->defineValor(coluna("AENDR_CGC").mid(1, empresas::LarguraCNPJ));
        ui.txtCPF->defineValor(ZerosCPF);
    }
    ui.txtInscriçãoEstadual->setText(SemBrancosFinais(coluna("AENDR_INSC_EST")));
    ui.txtEndereço->setText(SemBrancosFinais(coluna("AENDR_RUA_AV")));
    // Number and postal code come back as digit strings of their field widths.
    ui.txtNro->setText(empresas::NumeroEmDigitos(rs.value(QStringLiteral("AENDR_NRO")), empresas::LarguraNumero));
    ui.txtComplemento->setText(SemBrancosFinais(coluna("AENDR_COMPL")));
    ui.txtCidade->setText(SemBrancosFinais(coluna("AENDR_CIDADE")));
    ui.txtBairro->setText(SemBrancosFinais(coluna("AENDR_BAIRRO_DIST")));
    // setEditText shows stored values even when they are not in the combo's list.
    ui.txtEstado->setEditText(coluna("AENDR_ESTADO"));
    ui.txtCEP->defineValor(empresas::NumeroEmDigitos(rs.value(QStringLiteral("AENDR_CEP")), cep::LarguraCEP));
    ui.txtPais->setEditText(coluna("AENDR_PAIS"));
}

// --- field checks ------------------------------------------------------------------------------

bool frmTabZQEnd::checaCNPJ(ModoValidacao)
{
    // Only the last LarguraCNPJ digits are kept and written back before any test.
    const QString cnpj = empresas::UltimosDigitos(ui.txtCGC->valor(), empresas::LarguraCNPJ);
    ui.txtCGC->defineValor(cnpj);
    // Outside Brazil, or with an all-zero number, the CNPJ is stored as zeros and the focus goes
    // to the CPF. The check always accepts this case.
    if (!brasil() || cnpj == ZerosCNPJ) {
        ui.txtCGC->defineValor(ZerosCNPJ);
        vaiPara(ui.txtCPF);
        return true;
    }
    // The validator is given one more leading '0' than the field holds.
    if (!ValidaCNPJ(QLatin1Char('0') + cnpj))
        return falha(QStringLiteral("CNPJ inválido"));
    const QString sql = enderecos::LeituraCNPJDuplicadoEndereco(tipoEmpresa(), codigoEmpresa(), numeroEndereco(), cnpj);
    // A CNPJ already used by another address of the same partner only warns; the check still
    // passes, and the focus skips the CPF.
    if (!sessao().banco().openRecordset(sql).isEmpty())
        Aviso(QStringLiteral("CNPJ cadastrado para outro endereço da mesma empresa."));
    vaiPara(ui.txtInscriçãoEstadual);
    return true;
}

bool frmTabZQEnd::checaCPF(ModoValidacao)
{
    const QString cpf = empresas::UltimosDigitos(ui.txtCPF->valor(), empresas::LarguraCPF);
    ui.txtCPF->defineValor(cpf);
    const bool comCNPJ = empresas::UltimosDigitos(ui.txtCGC->valor(), empresas::LarguraCNPJ) != ZerosCNPJ;
    // A CNPJ present forces the CPF to zeros. For example, CNPJ 12345678000195 with CPF
    // 11144477735 typed leaves the CPF at zeros with no message.
    if (!brasil() || cpf == ZerosCPF || comCNPJ) {
        ui.txtCPF->defineValor(ZerosCPF);
        vaiPara(ui.txtInscriçãoEstadual);
        return true;
    }
    if (!ValidaCPF(cpf))
        return falha(QStringLiteral("CPF inválido"));
    // As with the CNPJ, a duplicate inside the same partner warns but does not refuse.
    const QString sql = enderecos::LeituraCPFDuplicadoEndereco(tipoEmpresa(), codigoEmpresa(), numeroEndereco(), cpf);
    if (!sessao().banco().openRecordset(sql).isEmpty())
        Aviso(QStringLiteral("CPF cadastrado para outro endereço da mesma Empresa, verifique e corrija."));
    vaiPara(ui.txtInscriçãoEstadual);
    return true;
}

bool frmTabZQEnd::checaInscricao(ModoValidacao)
{
    const QString uf = ui.txtEstado->currentText().trimmed();
    const QString inscricao = ui.txtInscriçãoEstadual->text();
    // The next focus is set before the tests; a blank state, a blank registration or a foreign
    // country skip the registration check.
    vaiPara(ui.txtCEP);
    if (uf.isEmpty() || inscricao.trimmed().isEmpty() || !brasil())
        return true;
    // As the partner register: an SP rural producer's registration keeps its "P".
    if (!ConfereInscricao(empresas::InscricaoParaConferir(inscricao), uf))
        return recusa();
    return true;
}

bool frmTabZQEnd::checaCEP(ModoValidacao modo)
{
    // The field holds digits only: any digit makes it a number.
    const QString valor = ui.txtCEP->valor();
    // Quiet mode is the replay before a write. A foreign blank postal code becomes zeros; a
    // foreign non-blank one is kept unchecked.
    if (emSilencio(modo)) {
        if (!brasil()) {
            if (valor.trimmed().isEmpty())
                ui.txtCEP->defineValor(ZerosCEP);
            return true;
        }
        if (valor.isEmpty())
            return falha(TextoCEPInvalido);
        const QString codigo = empresas::UltimosDigitos(valor, cep::LarguraCEP);
        ui.txtCEP->defineValor(codigo);
        // In Brazil the postal code must exist in the postal-code table, in quiet mode as well as
        // typed.
        if (sessao().banco().openRecordset(cep::LeituraCEP(codigo)).isEmpty())
            return falha(TextoCEPInvalido);
        return true;
    }
    if (valor.isEmpty())
        return falha(TextoCEPInvalido);
    const QString codigo = empresas::UltimosDigitos(valor, cep::LarguraCEP);
    ui.txtCEP->defineValor(codigo);
    const dao::Recordset rs = sessao().banco().openRecordset(cep::LeituraCEP(codigo));
    // Only while Incluir is enabled does a known postal code overwrite street, city, district and
    // state. Otherwise the code is just checked to exist and the fields stay as they are.
    if (ui.cmdIncluir->isEnabled()) {
        if (rs.isEmpty()) {
            // The return value is not used; the check returns false itself below, after queuing
            // the register.
            falha(TextoCEPInvalido);
            // The postal-code register opens once this check has given the focus back.
            QMetaObject::invokeMethod(
                this, [this] { protege([this] { AbreCadastroCEP(this, ChamadaCadastroClienteEndAv); }); },
                Qt::QueuedConnection);
            return false;
        }
        ui.txtEndereço->setText(SemBrancosFinais(rs.text(QStringLiteral("ENDERECO"))));
        ui.txtCidade->setText(SemBrancosFinais(rs.text(QStringLiteral("CIDADE"))));
        ui.txtBairro->setText(SemBrancosFinais(rs.text(QStringLiteral("BAIRRO"))));
        ui.txtEstado->setEditText(rs.text(QStringLiteral("UF")));
    } else if (rs.isEmpty()) {
        return falha(TextoCEPInvalido);
    }
    vaiPara(ui.txtEndereço);
    return true;
}

bool frmTabZQEnd::checaNumero(ModoValidacao)
{
    // Digits only, 0 to 99999, as the partner's own street number; blank is no number here.
    QString numero;
    // A blank value after quote stripping is refused. NumeroValido hands back the normalised
    // digits that replace the typed text.
    if (TiraAspas(ui.txtNro->text()).trimmed().isEmpty() || !empresas::NumeroValido(ui.txtNro->text(), &numero))
        return falha(QStringLiteral("Número inválido"));
    ui.txtNro->setText(numero);
    return true;
}

bool frmTabZQEnd::checaEstado(ModoValidacao)
{
    Ampulheta ampulheta;
    // The state must be accepted by AplicaEstado in every country.
    if (!AplicaEstado(*ui.txtEstado))
        return falha(QStringLiteral("Estado inválido"));
    // Outside Brazil the city is not matched against the state.
    if (!brasil()) {
        vaiPara(nullptr);   // the state alone is checked; the focus stays
        return true;
    }
    // In Brazil the city must belong to the state; a mismatch refuses and sends the focus to the
    // city field.
    if (!CidadeDoEstado(*ui.txtEstado, *ui.txtCidade))
        return falha(QStringLiteral("Cidade inválida, verifique e corrija."), ui.txtCidade);
    vaiPara(ui.txtPais);
    return true;
}

bool frmTabZQEnd::checaPais(ModoValidacao)
{
    Ampulheta ampulheta;
    if (!AplicaPais(*ui.txtPais))
        return falha(QStringLiteral("País inválido"));
    return true;
}

// --- writes --------------------------------------------------------------------------------------

bool frmTabZQEnd::ValidaCampos()
{
    // Street, complement, city and district have no checks of their own; they are only normalised
    // to 40, 10, 30 and 30 before the write.
    Normaliza(ui.txtEndereço, 40);
    ui.txtNro->setText(empresas::UltimosDigitos(ui.txtNro->text(), empresas::LarguraNumero));
    Normaliza(ui.txtComplemento, 10);
    Normaliza(ui.txtCidade, 30);
    Normaliza(ui.txtBairro, 30);
    // The documents are padded with zeros on the left, as their checks read them: zeros on the
    // right would make a short number another document.
    ui.txtCGC->defineValor(empresas::UltimosDigitos(ui.txtCGC->valor(), empresas::LarguraCNPJ));
    ui.txtCPF->defineValor(empresas::UltimosDigitos(ui.txtCPF->valor(), empresas::LarguraCPF));
    Normaliza(ui.txtInscriçãoEstadual, 15);
    // The checks are replayed in this order, from the key to the country; the first refusal stops
    // the write.
    return consisteCampos({ui.txtCodEnd, ui.txtCGC, ui.txtCPF, ui.txtInscriçãoEstadual, ui.txtCEP, ui.txtNro,
                           ui.txtEstado, ui.txtPais});
}

QStringList frmTabZQEnd::comandos(Operacao op)
{
    // A delete needs only the key triple.
    if (op == Operacao::Exclusao)
        return {enderecos::ExcluiEndereco(tipoEmpresa(), codigo(), numeroEndereco())};
    enderecos::RegistroEndereco r;
    r.tipo = tipoEmpresa();
    r.codigo = codigo();
    r.numeroEndereco = numeroEndereco();
    r.rua = ui.txtEndereço->text();
    r.numero = ui.txtNro->text();
    r.complemento = ui.txtComplemento->text();
    r.bairro = ui.txtBairro->text();
    // Postal code and documents are taken as the fields' values, the others as their texts.
    r.cep = ui.txtCEP->valor();
    r.cidade = ui.txtCidade->text();
    r.estado = ui.txtEstado->currentText();
    r.pais = ui.txtPais->currentText();
    r.cnpj = ui.txtCGC->valor();
    r.cpf = ui.txtCPF->valor();
    r.inscricaoEstadual = ui.txtInscriçãoEstadual->text();
    return {op == Operacao::Inclusao ? enderecos::InsereEndereco(r) : enderecos::AlteraEndereco(r)};
}

// Orders delivered to the address keep it: their labels and manifests read it back.
QStringList frmTabZQEnd::guardasExclusao() const
{
    return {enderecos::GuardaExclusao(tipoEmpresa(), codigo(), numeroEndereco())};
}

QString frmTabZQEnd::textoExclusaoRecusada() const
{
    return QStringLiteral("Empresa não pode ser excluída, há registros associados a ela");
}

void frmTabZQEnd::conclui(Operacao, const ResultadoGravacao &)
{
    // Whatever result it receives, the window clears and the grid reloads, so an insert or change
    // shows up in the list at once.
    limpa();
    PreencheGrade();
}

// --- clearing and browsing -----------------------------------------------------------------------

QString frmTabZQEnd::chaveInicial(QWidget *) const { return QStringLiteral("01"); }

void frmTabZQEnd::limpaCampos()
{
    // Documents reset to zeros, not blanks, which their checks read as no document.
    ui.txtCGC->defineValor(ZerosCNPJ);
    ui.txtCPF->defineValor(ZerosCPF);
    for (QLineEdit *c : {ui.txtInscriçãoEstadual, ui.txtEndereço, ui.txtNro, ui.txtComplemento, ui.txtCidade, ui.txtBairro})
        c->clear();
    // State and country become blank, unlike the constructor's defaults, so a blank country is not
    // Brazil for the postal-code and document checks.
    ui.txtEstado->setEditText(QString());
    ui.txtPais->setEditText(QString());
    ui.txtCEP->defineValor(QString());
}

QString frmTabZQEnd::chaveNavegacao()
{
    const QString numero = numeroEndereco();
    // The padded number is written back before browsing starts from it.
    ui.txtCodEnd->setText(numero);
    return numero;
}

QString frmTabZQEnd::leituraVizinho(Sentido sentido, const QString &chave, bool) const
{
    // Neighbours are searched only among the addresses of the same type and label code.
    return enderecos::LeituraVizinhoEndereco(sentido == Sentido::Proximo, tipoEmpresa(), codigo(), chave);
}

JanelaCadastro::Limite frmTabZQEnd::limite(Sentido sentido) const
{
    // Past the last number "&Próximo" starts again from two blanks, "A&nterior" from "ZZ".
    if (sentido == Sentido::Proximo)
        return {QStringLiteral("  "), false, true};
    return {QStringLiteral("ZZ"), false, true};
}

// --- the grid ----------------------------------------------------------------------------------

void frmTabZQEnd::PreencheGrade()
{
    // The grid stays disabled and hidden while it fills; if the fill fails it returns early and
    // stays that way.
    Ampulheta ampulheta;
    Grade &g = *ui.grdconsulta;
    g.setEnabled(false);
    g.hide();
    FimGrade fim;
    fim.textoCapacidade = TextoCapacidadeParcial;
    fim.linhaVazia = FimGrade::LinhaVazia::AposPreenchimento;
    fim.fixa = true;
    if (!zq::PreencheGrade(g, [&] {
        // Reset to a single row with no fixed rows or columns; the titles are written into that
        // row.
        g.setFixedRows(0);
        g.setFixedCols(0);
        g.setRows(1);
        const TabelaColunas &tabela = tabelaEnderecos();
        g.setCols(tabela.colunas());
        ZeraColunasForm(1, *this, tabela.colunas());
        SaidaConsulta saida(&g, font(), MedidaCelulas::ComoEscrita);
        tabela.escreveTitulos(saida);
        // Rows are read for the label code, the same one that writes use.
        dao::Recordset rs = sessao().banco().openRecordset(enderecos::LeituraGradeEnderecos(tipoEmpresa(), codigo()));
        for (; !rs.eof(); rs.moveNext()) {
            const auto texto = [&rs](const char *nome) { return rs.text(QString::fromLatin1(nome)).trimmed(); };
            // The postal code is turned into digits of LarguraCEP and then formatted for display.
            const QString cep = empresas::NumeroEmDigitos(rs.value(QStringLiteral("CEP")), cep::LarguraCEP);
            const QString cgc = rs.text(QStringLiteral("CGC"));
            const QString cpf = rs.text(QStringLiteral("CPF"));
            namespace v = valorEndereco;
            RegistrosEmMemoria registro(
                {{{v::Numero, rs.text(QStringLiteral("NUM_ENDER"))},
                  {v::Rua, texto("RUA_AV")},
                  {v::NumeroRua, Decimal::deValor(rs.value(QStringLiteral("NRO"))).truncado(0).textoSQL(0)},
                  {v::Complemento, texto("COMPL")},
                  {v::Bairro, texto("BAIRRO_DIST")},
                  {v::Cidade, texto("CIDADE")},
                  {v::CEP, cep::CEPFormatado(cep)},
                  {v::UF, texto("ESTADO")},
                  {v::Pais, texto("PAIS")},
                  {v::CNPJ, FormataCNPJ(cgc)},
                  {v::CPF, FormataCPF(cpf)},
                  {v::InscricaoEstadual, SemBrancosFinais(rs.text(QStringLiteral("INSC_EST")))},
                  {v::ChaveCEP, rs.text(QStringLiteral("CEP")).trimmed()},
                  {v::ChaveCNPJ, ChaveNumerica(cgc, 10)},
                  {v::ChaveCPF, ChaveNumerica(cpf, 9)}}});
            tabela.linha(saida, registro);
        }
        }, fim))
        return;
    // The widths are completed only after a successful fill, before the grid is enabled and shown.
    CompletaLargura(g, 1, tabelaEnderecos().visiveis(), LarguraMinimaGradeEnderecos);
    g.setEnabled(true);
    g.show();
}

}   // namespace zq
