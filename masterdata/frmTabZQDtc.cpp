/*
 * Runs a register of partner companies keyed by a type letter (C, D or T) and a code, on the
 * generic register frame. Field checks run as the user moves through the form and again silently
 * from ValidaCampos before a write; several of them choose the next field with vaiPara and fill
 * other fields, such as the address from the postal-code table. The loaded CEP, CNPJ and CPF are
 * kept in members so checks can tell a changed value from the stored one and ask before changing a
 * partner that has associated rows. grava builds the delete statements table by table, and the
 * window can open the change history, the alternative addresses and, for an unknown postal code,
 * the postal-code register.
 */
#include "masterdata/frmTabZQDtc.h"

#include "core/db/Conversoes.h"
#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCC.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmBuscaCEP.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Botoes.h"
#include "core/forms/Documentos.h"
#include "core/forms/EstadoTelas.h"
#include "core/forms/Mensagens.h"
#include "core/lookups/Consultas.h"
#include "masterdata/CadastroCEP.h"
#include "masterdata/CamposEmpresa.h"
#include "masterdata/ChecagensEndereco.h"
#include "masterdata/Empresas.h"
#include "masterdata/frmGridLogSUP.h"
#include "masterdata/frmTabZQCep.h"
#include "masterdata/frmTabZQEnd.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

namespace zq {

namespace {

// Ten characters wide, to match a GRUPO that checaConta pads to 10.
const QString GrupoAtivo = QStringLiteral("Ativo     ");
const QString GrupoPassivo = QStringLiteral("Passivo   ");

const QString TextoCodigoInvalido = QStringLiteral("Código inválido, deve ser numérico e entre 1 e 99999, inclusive.");
const QString TextoTipoBranco = QStringLiteral("Tipo da Empresa inválido, não pode estar em branco");
const QString TextoTipoInvalido =
    QStringLiteral("Tipo da Empresa inválido, deve ser C-Cliente, D-Depositante ou T-Transportadora");

// An exact, case-sensitive match: "c" or "C " fail, so callers remove quotes and trim first.
bool TipoValido(const QString &t)
{
    return t == QLatin1String("C") || t == QLatin1String("D") || t == QLatin1String("T");
}

// The letter of the user's right for a partner type: depositors are kept under "F".
QString LetraPermissao(const QString &tipo) { return tipo == QLatin1String("D") ? QStringLiteral("F") : tipo; }

QString Coluna(const dao::Recordset &rs, const char *nome) { return rs.text(QString::fromLatin1(nome)); }

QString ColunaEmDigitos(const dao::Recordset &rs, const char *nome, int largura)
{
    return empresas::NumeroEmDigitos(rs.value(QString::fromLatin1(nome)), largura);
}

// The server's date as "ddMMyyyy", the form the date fields hold and DataParaBanco reorders.
QString DataServidor() { return DataHoraServidor().date().toString(QStringLiteral("ddMMyyyy")); }

}   // namespace

frmTabZQDtc::frmTabZQDtc(QWidget *parent) : JanelaCadastro(parent)
{
    ui.setupUi(this);
    // Starts on type C, the same start text chaveInicial gives the type field.
    ui.txtTipoEmpresa->setEditText(QStringLiteral("C"));
    {
        Ampulheta ampulheta;
        CarregaListas();
        defineLegenda(QStringLiteral("Cadastro de Clientes, Depositantes e Transportadoras"), EmpresaNaLegenda::Abreviada);
    }
    botaoManutencao(ui.cmdOutrosEndereços);
    desabilitaManutencao();
    // The representative fields show only for type C; checaTipo, checaConta and mostraRegistro
    // show them again.
    mostraRepresentante(false);
    // Both dates are filled only by code, from the stored row or the server's date, never typed.
    for (CampoMascara *data : {ui.txtCadastro, ui.txtDataAtual}) {
        data->setReadOnly(true);
        data->setFocusPolicy(Qt::NoFocus);
    }

    const auto semAspas = [](QLineEdit *c) { return [c] { c->setText(TiraAspas(c->text())); }; };

    // The type is the first part of a compound key; its check also sets m_permiteTipo and shows or
    // hides the representative.
    parteChave(ui.txtTipoEmpresa, ui.lblTipo)
        .checa([this](ModoValidacao m) { return checaTipo(m); })
        .proximo({ui.txtCódigoEmpresa});
    chave(ui.txtCódigoEmpresa, ui.lblCódigo).proximo({ui.txtStatus}).seletor([] { AbreBuscaCDT(0); });
    campo(ui.txtStatus).checa([this](ModoValidacao m) { return checaStatus(m); }).proximo({ui.txtRazaoSocial});
    campo(ui.txtRazaoSocial)
        .checa([this](ModoValidacao) {
            if (ui.txtRazaoSocial->text().trimmed().isEmpty())
                return falha(QStringLiteral("Razão Social não pode ser brancos"));
            return true;
        })
        .proximo({ui.txtNomeAbrev})
        .aoSair(semAspas(ui.txtRazaoSocial));
    campo(ui.txtNomeAbrev)
        .checa([this](ModoValidacao) {
            if (ui.txtNomeAbrev->text().trimmed().isEmpty())
                return falha(QStringLiteral("Nome Fantasia não pode ser brancos"));
            return true;
        })
        .proximo({ui.txtCEP})
        .aoSair(semAspas(ui.txtNomeAbrev));
    // The CEP check fills the address and moves the focus itself, so it names no next field.
    campo(ui.txtCEP).checa([this](ModoValidacao m) { return checaCEP(m); }).seletor([this] {
        telas().TituloConsulta = QStringLiteral("Selecione um CEP");
        AbreBuscaCEP();
        ui.txtCEP->setFocus(Qt::OtherFocusReason);
    });
    campo(ui.txtEndereço).proximo({ui.txtNro}).aoSair(semAspas(ui.txtEndereço));
    campo(ui.txtNro).checa([this](ModoValidacao m) { return checaNumero(m); }).proximo({ui.txtComplemento});
    campo(ui.txtComplemento).proximo({ui.txtBairro});
    campo(ui.txtBairro).proximo({ui.txtCidade}).aoSair(semAspas(ui.txtBairro));
    campo(ui.txtCidade).proximo({ui.txtEstado}).aoSair(semAspas(ui.txtCidade)).seletor([this] {
        AbreListaEscolha(QStringLiteral("Selecione uma Cidade"), cep::ListaCidades(ui.txtEstado->currentText()));
    });
    campo(ui.txtEstado).checa([this](ModoValidacao m) { return checaEstadoCidade(m); }).proximo({ui.txtPais});
    campo(ui.txtPais).checa([this](ModoValidacao m) { return checaPais(m); }).proximo({ui.txtCGC});
    // The document, registration, account and representative checks choose the next field with
    // vaiPara, so none is named here.
    campo(ui.txtCGC).checa([this](ModoValidacao m) { return checaCNPJ(m); });
    campo(ui.txtCPF).checa([this](ModoValidacao m) { return checaCPF(m); });
    campo(ui.txtInscriçãoEstadual).checa([this](ModoValidacao m) { return checaInscricao(m); });
    campo(ui.txtInscriçãoMunicipal).proximo({ui.txtContato1});
    campo(ui.txtContato1).proximo({ui.txtTelefone1}).aoSair(semAspas(ui.txtContato1));
    campo(ui.txtTelefone1).proximo({ui.txtFax1});
    campo(ui.txtFax1).proximo({ui.txtTelex1});
    campo(ui.txtTelex1).proximo({ui.txtContato2});
    campo(ui.txtContato2).proximo({ui.txtTelefone2}).aoSair(semAspas(ui.txtContato2));
    campo(ui.txtTelefone2).proximo({ui.txtFax2});
    campo(ui.txtFax2).proximo({ui.txtTelex2});
    campo(ui.txtTelex2).proximo({ui.txtContato3});
    campo(ui.txtContato3).proximo({ui.txtTelefone3}).aoSair(semAspas(ui.txtContato3));
    campo(ui.txtTelefone3).proximo({ui.txtTelex3});
    campo(ui.txtTelex3).proximo({ui.txtCepPostal});
    campo(ui.txtCepPostal).proximo({ui.txtCaixaPostal});
    campo(ui.txtCaixaPostal).proximo({ui.txtContaContabil});
    // The account search takes its title from the shared telas() state.
    campo(ui.txtContaContabil).checa([this](ModoValidacao m) { return checaConta(m); }).seletor([] {
        telas().TituloConsulta = QStringLiteral("Selecione uma Conta Contábil");
        AbreBuscaCC();
    });
    campo(ui.txtRepresentante).checa([this](ModoValidacao m) { return checaRepresentante(m); }).seletor([] {
        AbreListaEscolha(QStringLiteral("Selecione um Representante"), empresas::ListaRepresentantes());
    });
    campo(ui.txtObservação)
        .proximo({ui.cmdIncluir, ui.cmdAlterar, ui.cmdFim})
        .aoSair(semAspas(ui.txtObservação));
    campo(ui.txtCadastro).foco(EstiloFoco::Nenhum);
    campo(ui.txtDataAtual).foco(EstiloFoco::Nenhum);

    // A pick from any of these lists is checked as an Enter would.
    for (QComboBox *lista : {ui.txtTipoEmpresa, ui.txtStatus, ui.txtEstado, ui.txtPais})
        ligaEscolha(lista);

    // Any key typed in the code withdraws the proposal of "No&va Empresa".
    ui.txtCódigoEmpresa->installEventFilter(this);

    ligaBotoes();
    conecta(ui.cmdNovaEmp, [this] { novaEmpresa(); });
    conecta(ui.cmdLog, [this] { MostraHistorico(); });
    conecta(ui.cmdOutrosEndereços, [this] { AbreOutrosEnderecos(); });

    ui.txtTipoEmpresa->setFocus();
}

// --- lists and helpers ------------------------------------------------------------------------

void frmTabZQDtc::carregaLista(QComboBox *lista, const QString &sql, const QString &coluna)
{
    lista->clear();
    dao::Recordset rs = sessao().banco().openRecordset(sql);
    for (; !rs.eof(); rs.moveNext())
        lista->addItem(rs.text(coluna));
}

void frmTabZQDtc::CarregaListas()
{
    Ampulheta ampulheta;
    // The plan code is set before any account check reads it from txtCódigoPlano.
    ui.txtCódigoPlano->setText(ObtemPlanoAtual());
    carregaLista(ui.txtEstado, cep::ListaEstados(), QStringLiteral("UNIDADE_FEDERACAO"));
    carregaLista(ui.txtPais, empresas::ListaPaises(), QStringLiteral("PAIS"));
    carregaLista(ui.txtStatus, empresas::ListaStatus(), QStringLiteral("ASTEM_CODIGO"));
    // The status list is loaded but its text is blanked, so a status has to be chosen.
    ui.txtStatus->setEditText(QString());
    const Sessao &s = sessao();
    const dao::Recordset rs =
        sessao().banco().openRecordset(empresas::LeituraPaisEmpresa(s.TipoEmpresaPropria, s.CodigoEmpresaPropria));
    // With no row for the session's own company the home country is "BR"; otherwise its PAIS
    // padded to LarguraPais, the same padding estrangeira applies to the box.
    m_paisNacional = rs.isEmpty() ? QStringLiteral("BR") : PreencheTexto(rs.text(QStringLiteral("PAIS")), empresas::LarguraPais);
    ui.txtPais->setEditText(m_paisNacional);
    ui.txtEstado->setEditText(ObtemUFEmpresa());
}

void frmTabZQDtc::mostraRepresentante(bool visivel)
{
    ui.lblRepresentante->setVisible(visivel);
    ui.lblNomeRepre->setVisible(visivel);
    ui.txtRepresentante->setVisible(visivel);
    // Hidden also means disabled, which ValidaCampos reads to skip the representative check.
    ui.txtRepresentante->setEnabled(visivel);
}

QString frmTabZQDtc::tipo() const
{
    // Quotes removed and padded to LarguraTipo; preparaChave and novaEmpresa still refuse a result
    // other than exactly C, D or T.
    return PreencheTexto(TiraAspas(ui.txtTipoEmpresa->currentText()), empresas::LarguraTipo);
}

// Read from the include button, so it follows whatever state the frame gave that button after the
// look-up.
bool frmTabZQDtc::novoRegistro() const { return ui.cmdIncluir->isEnabled(); }

bool frmTabZQDtc::estrangeira() const
{
    // Example: home "BR" and box "AR" give true; a blank box also differs from the home value and
    // counts as foreign.
    return PreencheTexto(ui.txtPais->currentText(), empresas::LarguraPais) != m_paisNacional;
}

bool frmTabZQDtc::eventFilter(QObject *o, QEvent *e)
{
    // The event still goes on to the base filter, so the key reaches the field.
    if (o == ui.txtCódigoEmpresa && e->type() == QEvent::KeyPress)
        ui.cmdNovaEmp->setEnabled(false);
    return JanelaCadastro::eventFilter(o, e);
}

// --- field checks -----------------------------------------------------------------------------

bool frmTabZQDtc::checaTipo(ModoValidacao)
{
    // Reset first, so every failed check leaves m_permiteTipo false.
    m_permiteTipo = false;
    const QString t = TiraAspas(ui.txtTipoEmpresa->currentText()).trimmed();
    if (t.isEmpty())
        return falha(TextoTipoBranco);
    if (!TipoValido(t))
        return falha(TextoTipoInvalido);
    ui.txtTipoEmpresa->setEditText(t);
    // Depositors are checked under "F"; a missing right only warns, and the check still passes.
    m_permiteTipo = PermiteTipoEmpresa(sessao().MatriculaUsuario, LetraPermissao(t));
    if (!m_permiteTipo)
        Aviso(QStringLiteral("Não possui permissão para efetuar operações para este tipo de empresa"));
    mostraRepresentante(t == QLatin1String("C"));
    return true;
}

bool frmTabZQDtc::checaStatus(ModoValidacao)
{
    Ampulheta ampulheta;
    ui.lblDescStatus->clear();
    // The padded status is written back before the look-up, so the box and the query hold the same
    // text.
    const QString status = PreencheTexto(TiraAspas(ui.txtStatus->currentText()), empresas::LarguraStatus);
    ui.txtStatus->setEditText(status);
    const dao::Recordset rs = sessao().banco().openRecordset(empresas::LeituraStatus(status));
    if (rs.isEmpty()) {
        return falha(QStringLiteral("Status inválido, verifique e corija"));
    }
    ui.lblDescStatus->setText(rs.text(QStringLiteral("ASTEM_DESCRICAO")));
    return true;
}

void frmTabZQDtc::preencheEndereco(const dao::Recordset &rs)
{
    ui.txtEndereço->setText(SemBrancosFinais(Coluna(rs, "ENDERECO")));
    ui.txtCidade->setText(SemBrancosFinais(Coluna(rs, "CIDADE")));
    ui.txtBairro->setText(SemBrancosFinais(Coluna(rs, "BAIRRO")));
    ui.txtEstado->setEditText(Coluna(rs, "UF"));
}

bool frmTabZQDtc::checaCEP(ModoValidacao modo)
{
    // The field holds digits only: any digit makes it a number.
    const QString valor = ui.txtCEP->valor();
    if (emSilencio(modo)) {
        // Before a write: a home-country partner's code must exist; nothing is filled or asked.
        if (estrangeira())
            return true;
        if (valor.isEmpty())
            return falha(TextoCEPInvalido);
        // The normalised code is written back before the look-up, so the field and the query
        // agree.
        const QString codigo = empresas::UltimosDigitos(valor, cep::LarguraCEP);
        ui.txtCEP->defineValor(codigo);
        if (sessao().banco().openRecordset(cep::LeituraCEP(codigo)).isEmpty())
            return falha(TextoCEPInvalido);
        return true;
    }
    if (valor.isEmpty())
        return falha(TextoCEPInvalido);
    const QString codigo = empresas::UltimosDigitos(valor, cep::LarguraCEP);
    ui.txtCEP->defineValor(codigo);
    const dao::Recordset rs = sessao().banco().openRecordset(cep::LeituraCEP(codigo));
    // A new partner with an unknown code fails and queues the postal-code register; a known code
    // fills the address without asking.
    if (novoRegistro()) {
        if (rs.isEmpty()) {
            falha(TextoCEPInvalido);
            // The postal-code register opens once this check has given the focus back.
            QMetaObject::invokeMethod(this, [this] { abreCadastroCEP(); }, Qt::QueuedConnection);
            return false;
        }
        preencheEndereco(rs);
    } else {
        if (rs.isEmpty())
            return falha(TextoCEPInvalido);
        // For a stored partner the address is only replaced when the code differs from the loaded
        // one and the user agrees; otherwise the typed address stays, and either way the focus
        // goes to the street.
        if (codigo != m_cepCarregado
            && Confirma(QStringLiteral("O CEP foi alterado.\n\rDeseja alterar o endereço pelo CEP? ")))
            preencheEndereco(rs);
    }
    vaiPara(ui.txtEndereço);
    return true;
}

void frmTabZQDtc::abreCadastroCEP()
{
    // Opened with ChamadaCadastroCliente: on close the register writes its code into this window's
    // txtCEP when this window's objectName is "frmTabZQDtc".
    protege([this] { AbreCadastroCEP(this, ChamadaCadastroCliente); });
}

bool frmTabZQDtc::checaNumero(ModoValidacao)
{
    QString numero;
    // NumeroValido also gives the normalised number, which replaces the typed text.
    if (!empresas::NumeroValido(ui.txtNro->text(), &numero))
        return falha(QStringLiteral("Número do endereço da Empresa inválido"));
    ui.txtNro->setText(numero);
    return true;
}

bool frmTabZQDtc::checaEstadoCidade(ModoValidacao)
{
    Ampulheta ampulheta;
    if (!AplicaEstado(*ui.txtEstado))
        return falha(QStringLiteral("Estado inválido, verifique e corrija"));
    if (!CidadeDoEstado(*ui.txtEstado, *ui.txtCidade))
        return falha(QStringLiteral("Cidade inválida, verifique e corrija."), ui.txtCidade);
    return true;
}

bool frmTabZQDtc::checaPais(ModoValidacao)
{
    Ampulheta ampulheta;
    if (!AplicaPais(*ui.txtPais))
        return falha(QStringLiteral("País inválido, verifique e corrija"));
    return true;
}

frmTabZQDtc::Confirmacao frmTabZQDtc::confirmaDocumento(const QString &valor, const QString &carregado, ModoValidacao modo)
{
    // The question is only asked in change mode, for a document that differs from the loaded one,
    // and only when PossuiDadosAssociados finds rows.
    if (!ui.cmdAlterar->isEnabled() || valor == carregado || !PossuiDadosAssociados())
        return Confirmacao::NaoPerguntada;
    if (Confirma(m_textoDadosAssociados + QStringLiteral("\n\rConfirma a alteração? ")))
        return Confirmacao::Aceita;
    // On refusal a loud check sends the focus back to the type field; a silent one passes no
    // field.
    recusa(emSilencio(modo) ? nullptr : ui.txtTipoEmpresa);
    return Confirmacao::Recusada;
}

bool frmTabZQDtc::checaCNPJ(ModoValidacao modo)
{
    // The normalised CNPJ is written back before any test.
    const QString cnpj = empresas::UltimosDigitos(ui.txtCGC->valor(), empresas::LarguraCNPJ);
    ui.txtCGC->defineValor(cnpj);
    // A foreign partner's CNPJ is forced to zeros and the focus moves to the CPF.
    if (estrangeira()) {
        ui.txtCGC->defineValor(ZerosCNPJ);
        vaiPara(ui.txtCPF);
        return true;
    }
    if (cnpj == ZerosCNPJ) {   // no CNPJ given: the document rule of the write decides
        vaiPara(ui.txtCPF);
        return true;
    }
    // ValidaCNPJ is given one leading zero in front of the normalised digits.
    if (!ValidaCNPJ(QLatin1Char('0') + cnpj))
        return falha(QStringLiteral("CNPJ inválido"));
    return terminaDocumento(empresas::LeituraCNPJDuplicado(tipo(), ui.txtCódigoEmpresa->text(), cnpj),
                            QStringLiteral("CNPJ cadastrado para outra empresa, verifique e corrija."), cnpj,
                            m_cnpjCarregado, modo);
}

// The end of both document checks: refused when another partner holds the document; then the
// question about a changed document, and the focus to the state registration.
bool frmTabZQDtc::terminaDocumento(const QString &sqlDuplicado, const QString &textoDuplicado, const QString &valor,
                                   const QString &carregado, ModoValidacao modo)
{
    // A document held by another partner fails before any question is asked.
    if (!sessao().banco().openRecordset(sqlDuplicado).isEmpty())
        return falha(textoDuplicado);
    switch (confirmaDocumento(valor, carregado, modo)) {
    case Confirmacao::Recusada:
        return false;
    case Confirmacao::Aceita:
        vaiPara(nullptr);   // the focus stays
        return true;
    case Confirmacao::NaoPerguntada:
        break;
    }
    vaiPara(ui.txtInscriçãoEstadual);
    return true;
}

bool frmTabZQDtc::checaCPF(ModoValidacao modo)
{
    const QString cpf = empresas::UltimosDigitos(ui.txtCPF->valor(), empresas::LarguraCPF);
    ui.txtCPF->defineValor(cpf);
    // A CPF is only kept for a home partner without a CNPJ; otherwise it is zeroed and the focus
    // skips to the state registration.
    if (estrangeira() || empresas::UltimosDigitos(ui.txtCGC->valor(), empresas::LarguraCNPJ) != ZerosCNPJ) {
        ui.txtCPF->defineValor(ZerosCPF);
        vaiPara(ui.txtInscriçãoEstadual);
        return true;
    }
    // A blank CPF sends the focus back to the CNPJ, as regraDocumentos later demands exactly one
    // of the two.
    if (cpf == ZerosCPF) {
        vaiPara(ui.txtCGC);
        return true;
    }
    if (!ValidaCPF(cpf))
        return falha(QStringLiteral("CPF inválido"));
    return terminaDocumento(empresas::LeituraCPFDuplicado(tipo(), ui.txtCódigoEmpresa->text(), cpf),
                            QStringLiteral("CPF cadastrado para outra empresa, verifique e corrija."), cpf,
                            m_cpfCarregado, modo);
}

bool frmTabZQDtc::checaInscricao(ModoValidacao)
{
    const QString uf = ui.txtEstado->currentText().trimmed();
    const QString inscricao = ui.txtInscriçãoEstadual->text();
    // The next field is set before the tests, ahead of every return.
    vaiPara(ui.txtInscriçãoMunicipal);
    // A blank state, a blank registration or a foreign partner pass without the registration
    // check.
    if (uf.isEmpty() || inscricao.trimmed().isEmpty() || estrangeira())
        return true;
    // An SP rural producer's registration keeps its "P": without it the number is another one.
    if (!ConfereInscricao(empresas::InscricaoParaConferir(inscricao), uf))
        return recusa();
    return true;
}

bool frmTabZQDtc::checaConta(ModoValidacao modo)
{
    ui.lblNomeCContabil->clear();
    if (ui.txtContaContabil->text().trimmed().isEmpty())
        return falha(QStringLiteral("Código inválido, não pode estar em branco, deve ser numérico e ter 10 posições."));
    // The account is quoted-stripped and padded to LarguraConta and written back before the
    // look-up.
    const QString conta = PreencheTexto(TiraAspas(ui.txtContaContabil->text()), empresas::LarguraConta);
    ui.txtContaContabil->setText(conta);
    const dao::Recordset rs = sessao().banco().openRecordset(
        empresas::LeituraConta(sessao().EmpresaLogada, ui.txtCódigoPlano->text(), conta));
    if (rs.isEmpty())
        return falha(QStringLiteral("Conta Contábil não existe, grau inválido ou se encontra inativa. Verifique e corrija."));
    ui.lblNomeCContabil->setText(SemBrancosFinais(rs.text(QStringLiteral("DESCRICAO"))));
    const QString t = tipo();
    if (!emSilencio(modo)) {
        // Padded to 10 to compare with GrupoAtivo and GrupoPassivo; a mismatch only warns, and
        // only on a loud check.
        const QString grupo = PreencheTexto(rs.text(QStringLiteral("GRUPO")), 10);
        const bool ativo = t == QLatin1String("C") || t == QLatin1String("D");
        if ((ativo && grupo != GrupoAtivo) || (t == QLatin1String("T") && grupo != GrupoPassivo))
            Aviso(QStringLiteral("Conta pertence ao grupo ") + grupo + QStringLiteral(". Verifique."));
    }
    // Type C goes on to the representative, shown here in case it was hidden; other types skip to
    // the observation.
    if (t == QLatin1String("C")) {
        mostraRepresentante(true);
        vaiPara(ui.txtRepresentante);
    } else {
        vaiPara(ui.txtObservação);
    }
    return true;
}

bool frmTabZQDtc::checaRepresentante(ModoValidacao)
{
    ui.lblNomeRepre->clear();
    // A blank or unknown representative fails; an inactive one fails after its name is shown.
    const QString codigo = empresas::UltimosDigitos(ui.txtRepresentante->text(), empresas::LarguraCodigo);
    ui.txtRepresentante->setText(codigo);
    const dao::Recordset rs = sessao().banco().openRecordset(empresas::LeituraRepresentante(codigo));
    if (rs.isEmpty())
        return falha(QStringLiteral("Representante inválido, verifique e corrija"));
    ui.lblNomeRepre->setText(SemBrancosFinais(rs.text(QStringLiteral("AEMPR_NOME_ABREV"))));
    if (StatusInativo(rs.text(QStringLiteral("AEMPR_STATUS"))))
        return falha(QStringLiteral("Representante Inativo, verifique e corrija"));
    vaiPara(ui.txtObservação);
    return true;
}

// --- the look-up ------------------------------------------------------------------------------

bool frmTabZQDtc::preparaChave(ModoValidacao)
{
    // Looking up a key withdraws the new-partner proposal.
    ui.cmdNovaEmp->setEnabled(false);
    QString codigo;
    if (!empresas::CodigoValido(ui.txtCódigoEmpresa->text(), &codigo))
        return falha(TextoCodigoInvalido);
    // A type the window does not keep (a representative typed without its check) finds nothing.
    const QString t = tipo();
    // A type typed without its own check is refused here, so the look-up never runs with an
    // unknown letter.
    if (!TipoValido(t)) {
        m_permiteTipo = false;
        return falha(TextoTipoInvalido, ui.txtTipoEmpresa);
    }
    // The right is worked out again here, since the look-up can run without the type's own check.
    m_permiteTipo = PermiteTipoEmpresa(sessao().MatriculaUsuario, LetraPermissao(t));
    ui.txtTipoEmpresa->setEditText(t);
    ui.txtCódigoEmpresa->setText(codigo);
    return true;
}

QString frmTabZQDtc::leituraChave() const { return empresas::LeituraEmpresa(tipo(), ui.txtCódigoEmpresa->text()); }

void frmTabZQDtc::naoEncontrado()
{
    // A key not found starts a new partner: both documents zeroed and both dates set to the
    // server's date.
    ui.txtCGC->defineValor(ZerosCNPJ);
    ui.txtCPF->defineValor(ZerosCPF);
    const QString hoje = DataServidor();
    ui.txtCadastro->defineValor(hoje);
    ui.txtDataAtual->defineValor(hoje);
}

void frmTabZQDtc::chaveConferida(bool, ModoValidacao) { pintaRotulo(ui.txtTipoEmpresa); }

void frmTabZQDtc::mostraRegistro(const dao::Recordset &rs)
{
    Ampulheta ampulheta;
    const QString t = Coluna(rs, "AEMPR_TIPO");
    ui.txtTipoEmpresa->setEditText(t);
    ui.txtCódigoEmpresa->setText(Coluna(rs, "AEMPR_CODIGO"));

    QString hoje;
    // A stored date that DataDoBanco gives back empty falls back to the server's date, read at
    // most once per call.
    const auto data = [&](const char *coluna) {
        const QString d = empresas::DataDoBanco(Coluna(rs, coluna));
        if (!d.isEmpty())
            return d;
        if (hoje.isEmpty())
            hoje = DataServidor();
        return hoje;
    };
    ui.txtDataAtual->defineValor(data("AEMPR_DT_ULT_ATUAL"));
    ui.txtCadastro->defineValor(data("AEMPR_DT_CADASTRO"));

    // "F" in AEMPR_CGC_CPF loads the CPF column and zeroes the CNPJ; any other value takes the
    // CNPJ from AEMPR_CGC without its first character and zeroes the CPF.
    if (Coluna(rs, "AEMPR_CGC_CPF") == QLatin1String("F")) {
        m_cnpjCarregado = ZerosCNPJ;
        m_cpfCarregado = Coluna(rs, "AEMPR_CPF");
    } else {
        m_cnpjCarregado = Coluna(rs, "AEMPR_CGC").mid(1, empresas::LarguraCNPJ);
        m_cpfCarregado = ZerosCPF;
    }
    // These loaded values let the document checks tell an unchanged document from a new one.
    ui.txtCGC->defineValor(m_cnpjCarregado);
    ui.txtCPF->defineValor(m_cpfCarregado);

    ui.txtRazaoSocial->setText(SemBrancosFinais(Coluna(rs, "AEMPR_RAZAO_SOCIAL")));
    ui.txtNomeAbrev->setText(SemBrancosFinais(Coluna(rs, "AEMPR_NOME_ABREV")));
    ui.txtContaContabil->setText(Coluna(rs, "AEMPR_CONTA"));

    // The status is cut to its width before the description look-up.
    const QString status = Coluna(rs, "AEMPR_STATUS").left(empresas::LarguraStatus);
    ui.txtStatus->setEditText(status);
    ui.lblDescStatus->setText(ObtemDescTabela(QStringLiteral("STEM"), status, QStringLiteral("N")));

    ui.txtInscriçãoEstadual->setText(Coluna(rs, "AEMPR_INSC_EST"));
    ui.txtInscriçãoMunicipal->setText(Coluna(rs, "AEMPR_INSC_MUN"));
    ui.txtEndereço->setText(SemBrancosFinais(Coluna(rs, "AEMPR_RUA_AV")));
    ui.txtNro->setText(ColunaEmDigitos(rs, "AEMPR_NRO", empresas::LarguraNumero));
    ui.txtComplemento->setText(SemBrancosFinais(Coluna(rs, "AEMPR_COMPL")));
    ui.txtCidade->setText(SemBrancosFinais(Coluna(rs, "AEMPR_CIDADE")));
    ui.txtBairro->setText(SemBrancosFinais(Coluna(rs, "AEMPR_BAIRRO_DIST")));
    ui.txtEstado->setEditText(Coluna(rs, "AEMPR_ESTADO"));

    // m_cepCarregado is what checaCEP compares against before asking to replace the address.
    m_cepCarregado = ColunaEmDigitos(rs, "AEMPR_CEP", cep::LarguraCEP);
    ui.txtCEP->defineValor(m_cepCarregado);
    ui.txtPais->setEditText(Coluna(rs, "AEMPR_PAIS"));

    const struct {
        QLineEdit *campo;
        const char *coluna;
    } livres[] = {
        {ui.txtContato1, "AEMPR_NOME_CONT1"}, {ui.txtTelefone1, "AEMPR_FONE_CONT1"}, {ui.txtTelex1, "AEMPR_TELEX_CONT1"},
        {ui.txtFax1, "AEMPR_FAX_CONT1"},      {ui.txtContato2, "AEMPR_NOME_CONT2"},  {ui.txtTelefone2, "AEMPR_FONE_CONT2"},
        {ui.txtTelex2, "AEMPR_TELEX_CONT2"},  {ui.txtFax2, "AEMPR_FAX_CONT2"},       {ui.txtContato3, "AEMPR_NOME_CONT3"},
        {ui.txtTelefone3, "AEMPR_FONE_CONT3"}, {ui.txtTelex3, "AEMPR_TELEX_CONT3"},  {ui.txtObservação, "AEMPR_OBSERVACOES"},
        {ui.txtCaixaPostal, "AEMPR_CAIXA_POSTAL"},
    };
    // Each free field is loaded from its own column with trailing blanks removed.
    for (const auto &l : livres)
        l.campo->setText(SemBrancosFinais(Coluna(rs, l.coluna)));
    ui.txtCepPostal->defineValor(ColunaEmDigitos(rs, "AEMPR_CEP_POSTAL", cep::LarguraCEP));

    ui.lblNomeCContabil->setText(SemBrancosFinais(ObtemDescConta(
        sessao().EmpresaLogada, ui.txtCódigoPlano->text(), PreencheTexto(ui.txtContaContabil->text(), empresas::LarguraConta))));

    // Type C shows the representative and its name; any other type stores "00000" in the hidden
    // field.
    if (t == QLatin1String("C")) {
        mostraRepresentante(true);
        const QString repr = Coluna(rs, "AEMPR_REPR");
        ui.txtRepresentante->setText(repr);
        ui.lblNomeRepre->setText(ObtemNomeEmpresa(QStringLiteral("R"), repr, QStringLiteral("N")));
    } else {
        ui.txtRepresentante->setText(QStringLiteral("00000"));
        mostraRepresentante(false);
    }
}

// --- clearing, browsing and the next free code -------------------------------------------------

QString frmTabZQDtc::chaveInicial(QWidget *campo) const
{
    // The start text of a key part: "C" for the type, "00000" for the code.
    return campo == ui.txtTipoEmpresa ? QStringLiteral("C") : QStringLiteral("00000");
}

void frmTabZQDtc::limpaCampos()
{
    // Loaded documents and the loaded CEP are reset with the fields, so the next checks treat
    // every value as new.
    ui.txtCGC->defineValor(ZerosCNPJ);
    ui.txtCPF->defineValor(ZerosCPF);
    m_cnpjCarregado = ZerosCNPJ;
    m_cpfCarregado = ZerosCPF;
    for (QLineEdit *c : {ui.txtRazaoSocial, ui.txtNomeAbrev, ui.txtContaContabil, ui.txtInscriçãoEstadual,
                         ui.txtInscriçãoMunicipal, ui.txtEndereço, ui.txtNro, ui.txtComplemento, ui.txtCidade,
                         ui.txtBairro, ui.txtTelefone1, ui.txtTelex1, ui.txtFax1, ui.txtTelefone2, ui.txtTelex2,
                         ui.txtFax2, ui.txtTelefone3, ui.txtTelex3, ui.txtContato1, ui.txtContato2, ui.txtContato3,
                         ui.txtObservação, ui.txtCaixaPostal})
        c->clear();
    for (QComboBox *c : {ui.txtStatus, ui.txtEstado, ui.txtPais})
        c->setEditText(QString());
    ui.txtDataAtual->defineValor({});
    ui.txtCadastro->defineValor({});
    for (QLabel *l : {ui.lblNomeCContabil, ui.lblDescStatus, ui.lblNomeRepre})
        l->clear();
    ui.txtRepresentante->setText(QStringLiteral("00000"));
    mostraRepresentante(false);
    ui.txtCEP->defineValor(ZerosCEP);
    m_cepCarregado = ZerosCEP;
    ui.txtCepPostal->defineValor(ZerosCEP);
    // Reloading the lists also restores the home country and the company's state as defaults.
    CarregaListas();
    // A cleared window proposes "No&va Empresa" again.
    ui.cmdNovaEmp->setEnabled(true);
}

QString frmTabZQDtc::chaveNavegacao()
{
    const QString codigo = empresas::UltimosDigitos(ui.txtCódigoEmpresa->text(), empresas::LarguraCodigo);
    ui.txtCódigoEmpresa->setText(codigo);
    return codigo;
}

QString frmTabZQDtc::leituraVizinho(Sentido sentido, const QString &chave, bool inclusivo) const
{
    return empresas::LeituraVizinhoEmpresa(sentido == Sentido::Proximo, tipo(), chave, inclusivo);
}

JanelaCadastro::Limite frmTabZQDtc::limite(Sentido sentido) const
{
    // The wrap of "A&nterior" reads from "99999" itself, so that the highest code shows too.
    if (sentido == Sentido::Proximo)
        return {QStringLiteral("00000"), false, true};
    return {QStringLiteral("99999"), true, true};
}

void frmTabZQDtc::novaEmpresa()
{
    {
        Ampulheta ampulheta;
        // An invalid type is replaced by C, so the next code is asked for a type the window keeps.
        if (!TipoValido(TiraAspas(ui.txtTipoEmpresa->currentText()).trimmed()))
            ui.txtTipoEmpresa->setEditText(QStringLiteral("C"));
        // The proposed code comes from the database for the current type; the focus then lands on
        // the code.
        ui.txtCódigoEmpresa->setText(empresas::ProximoCodigo(sessao().banco(), tipo()));
    }
    ui.txtCódigoEmpresa->setFocus(Qt::OtherFocusReason);
}

// --- writes -----------------------------------------------------------------------------------

namespace {

// A combo box's text the same way.
void Normaliza(QComboBox *campo, int largura) { campo->setEditText(PreencheTexto(TiraAspas(campo->currentText()), largura)); }

// "DDMMYYYY" as the column keeps it, "YYYYMMDD".
QString DataParaBanco(const QString &ddmmaaaa) { return ddmmaaaa.mid(4, 4) + ddmmaaaa.mid(2, 2) + ddmmaaaa.left(2); }

}   // namespace

bool frmTabZQDtc::ValidaCampos()
{
    // Every text is stripped of quotes and padded to its column width before any check, so the
    // checks see the form that is written.
    Normaliza(ui.txtTipoEmpresa, empresas::LarguraTipo);
    Normaliza(ui.txtRazaoSocial, 55);
    Normaliza(ui.txtNomeAbrev, 20);
    Normaliza(ui.txtEndereço, 40);
    Normaliza(ui.txtComplemento, 10);
    Normaliza(ui.txtCidade, 30);
    Normaliza(ui.txtBairro, 30);
    Normaliza(ui.txtEstado, 2);
    Normaliza(ui.txtPais, empresas::LarguraPais);
    for (QLineEdit *c : {ui.txtTelefone1, ui.txtTelefone2, ui.txtTelefone3, ui.txtTelex1, ui.txtTelex2, ui.txtTelex3,
                         ui.txtFax1, ui.txtFax2, ui.txtContato1, ui.txtContato2, ui.txtContato3})
        Normaliza(c, 20);
    Normaliza(ui.txtCaixaPostal, 10);
    Normaliza(ui.txtObservação, 55);
    ui.txtCEP->defineValor(empresas::UltimosDigitos(ui.txtCEP->valor(), cep::LarguraCEP));
    ui.txtCepPostal->defineValor(empresas::UltimosDigitos(ui.txtCepPostal->valor(), cep::LarguraCEP));

    const ModoValidacao quieto = ModoValidacao::Silencioso;
    // Type, key and status are checked silently in that order; the first failure stops the write.
    if (!valida(ui.txtTipoEmpresa, quieto) || !confereChave(quieto) || !valida(ui.txtStatus, quieto))
        return false;
    if (ui.txtRazaoSocial->text().trimmed().isEmpty())
        return falha(QStringLiteral("Razao Social inválida, não pode estar em branco"), ui.txtRazaoSocial);
    if (ui.txtNomeAbrev->text().trimmed().isEmpty())
        return falha(QStringLiteral("Nome Fantasia inválido, não pode estar em branco"), ui.txtNomeAbrev);
    // In silent mode the CEP check only requires an existing code for a home partner and fills
    // nothing.
    if (!consisteCampos({ui.txtPais, ui.txtCEP, ui.txtNro, ui.txtEstado}, quieto))
        return false;
    if (!regraDocumentos())
        return false;
    if (!consisteCampos({ui.txtInscriçãoEstadual, ui.txtContaContabil}, quieto))
        return false;
    if (ui.txtRepresentante->isEnabled() && !valida(ui.txtRepresentante, quieto))
        return false;

    // Both documents are padded to their widths with blanks turned into zeros.
    ui.txtCGC->defineValor(PreencheTexto(ui.txtCGC->valor().trimmed(), empresas::LarguraCNPJ).replace(QLatin1Char(' '), QLatin1Char('0')));
    ui.txtCPF->defineValor(PreencheTexto(ui.txtCPF->valor().trimmed(), empresas::LarguraCPF).replace(QLatin1Char(' '), QLatin1Char('0')));
    ui.txtRepresentante->setText(empresas::UltimosDigitos(ui.txtRepresentante->text(), empresas::LarguraCodigo));
    ui.txtContaContabil->setText(CortaInteiro(ui.txtContaContabil->text(), empresas::LarguraConta));
    ui.txtInscriçãoEstadual->setText(CortaInteiro(ui.txtInscriçãoEstadual->text(), 15));
    ui.txtInscriçãoMunicipal->setText(CortaInteiro(ui.txtInscriçãoMunicipal->text(), 15));
    // " " marks a CNPJ partner and "F" a person, the flag mostraRegistro reads back from
    // AEMPR_CGC_CPF.
    m_indicadorDocumento = ui.txtCGC->valor() != ZerosCNPJ ? QStringLiteral(" ") : QStringLiteral("F");
    return true;
}

// A home-country partner names exactly one document, and that one passes its check (with the
// change question of an existing partner's new document); a foreign partner is not checked.
bool frmTabZQDtc::regraDocumentos()
{
    // A foreign partner's documents are not checked.
    if (estrangeira())
        return true;
    const bool cnpj = empresas::UltimosDigitos(ui.txtCGC->valor(), empresas::LarguraCNPJ) != ZerosCNPJ;
    const bool cpf = empresas::UltimosDigitos(ui.txtCPF->valor(), empresas::LarguraCPF) != ZerosCPF;
    if (!cnpj && !cpf)
        return falha(QStringLiteral("CNPJ ou CPF deverá ser informado para a Empresa Nacional."), ui.txtCGC);
    if (cnpj && cpf)
        return falha(QStringLiteral("Só CNPJ ou CPF deverá ser informado para a Empresa Nacional, não ambos."), ui.txtCGC);
    // Only the document given is checked again, which may ask the change question of
    // confirmaDocumento.
    return valida(cnpj ? static_cast<QWidget *>(ui.txtCGC) : ui.txtCPF, ModoValidacao::Silencioso);
}

empresas::RegistroEmpresa frmTabZQDtc::registro() const
{
    empresas::RegistroEmpresa r;
    r.tipo = tipo();
    r.codigo = ui.txtCódigoEmpresa->text();
    r.cnpj = ui.txtCGC->valor();
    r.cpf = ui.txtCPF->valor();
    r.razaoSocial = ui.txtRazaoSocial->text();
    r.nomeAbrev = ui.txtNomeAbrev->text();
    r.representante = ui.txtRepresentante->text();
    r.conta = ui.txtContaContabil->text();
    r.status = ui.txtStatus->currentText();
    r.indicadorDocumento = m_indicadorDocumento;
    r.inscricaoEstadual = ui.txtInscriçãoEstadual->text();
    r.inscricaoMunicipal = ui.txtInscriçãoMunicipal->text();
    r.rua = ui.txtEndereço->text();
    r.numero = ui.txtNro->text();
    r.complemento = ui.txtComplemento->text();
    r.bairro = ui.txtBairro->text();
    r.cep = ui.txtCEP->valor();
    r.cidade = ui.txtCidade->text();
    r.estado = ui.txtEstado->currentText();
    const QLineEdit *nomes[] = {ui.txtContato1, ui.txtContato2, ui.txtContato3};
    const QLineEdit *fones[] = {ui.txtTelefone1, ui.txtTelefone2, ui.txtTelefone3};
    const QLineEdit *celulares[] = {ui.txtTelex1, ui.txtTelex2, ui.txtTelex3};
    // Contacts go by index, three names, phones and telex fields each; only two fax fields are
    // read.
    for (int i = 0; i < 3; ++i) {
        r.nomeContato[i] = nomes[i]->text();
        r.foneContato[i] = fones[i]->text();
        r.celularContato[i] = celulares[i]->text();
    }
    r.faxContato[0] = ui.txtFax1->text();
    r.faxContato[1] = ui.txtFax2->text();
    // Both dates go from the field's "ddMMyyyy" to "yyyyMMdd" through DataParaBanco.
    r.dataAtualizacao = DataParaBanco(ui.txtDataAtual->valor());
    r.dataCadastro = DataParaBanco(ui.txtCadastro->valor());
    r.cepPostal = ui.txtCepPostal->valor();
    r.caixaPostal = ui.txtCaixaPostal->text();
    r.observacoes = ui.txtObservação->text();
    r.pais = ui.txtPais->currentText();
    return r;
}

QStringList frmTabZQDtc::comandos(Operacao op)
{
    switch (op) {
    case Operacao::Inclusao:
        return {empresas::InsereEmpresa(registro())};
    case Operacao::Alteracao:
        return {empresas::AlteraEmpresa(registro())};
    case Operacao::Exclusao:
        // No delete statements here: grava builds them table by table.
        break;
    }
    return {};
}

// The change writes the server's date; the delete removes the partner and its rows in the
// tables that go with it in one transaction, so that a lock or a refusal anywhere leaves the
// partner whole. A table this installation lacks is left out before the transaction begins.
JanelaCadastro::ResultadoGravacao frmTabZQDtc::grava(Operacao op)
{
    if (op == Operacao::Alteracao) {
        // The change date becomes the server's date before the base write reads the row, and the
        // saved CEP becomes the reference for later checks.
        ui.txtDataAtual->defineValor(DataServidor());
        m_cepCarregado = ui.txtCEP->valor();
    }
    if (op != Operacao::Exclusao)
        return JanelaCadastro::grava(op);

    QStringList sqls;
    try {
        const QStringList existentes = sessao().banco().tableNames();
        const QString tabela = QStringLiteral("SUPAEMPR");
        for (const empresas::ComandoTabela &c : empresas::ExclusoesEmpresa(tipo(), ui.txtCódigoEmpresa->text()))
            if (c.tabela == tabela || existentes.contains(c.tabela))
                sqls << c.sql;
    } catch (const std::exception &e) {
        ResultadoGravacao r;
        // A failure while listing tables is handled like a failed write, Fatal or Recusado after
        // the handler's reaction.
        r.status = TrataErro(e, tratamento(op)) == Reacao::Fatal ? StatusGravacao::Fatal : StatusGravacao::Recusado;
        return r;
    }
    return executa(sqls, op);
}

// A guard table or view this installation lacks counts nothing; any other failed count stops
// the delete (the frame's error path).
QStringList frmTabZQDtc::guardasExclusao() const
{
    // Only guards whose table or view exists are run.
    const QStringList existentes = sessao().banco().tableNames();
    QStringList out;
    for (const empresas::ComandoTabela &g : empresas::GuardasExclusaoEmpresa(tipo(), ui.txtCódigoEmpresa->text()))
        if (existentes.contains(g.tabela))
            out << g.sql;
    return out;
}

QString frmTabZQDtc::textoExclusaoRecusada() const
{
    return QStringLiteral("Empresa não pode ser excluída, há registros associados a ela.");
}

void frmTabZQDtc::conclui(Operacao op, const ResultadoGravacao &resultado)
{
    if (op == Operacao::Inclusao) {
        // The new partner stays shown; its look-up opens change, delete and the addresses.
        desabilitaManutencao();
        ui.cmdNovaEmp->setEnabled(true);
        JanelaCadastro::conclui(op, resultado);
        return;
    }
    // After a change or a delete the window clears for the next key.
    limpa();
}

bool frmTabZQDtc::PossuiDadosAssociados()
{
    // Cleared first, so a false result leaves no older text for confirmaDocumento.
    m_textoDadosAssociados.clear();
    const QString t = tipo();
    const QString codigo = ui.txtCódigoEmpresa->text();
    Decimal total;
    // Every NRO_REG_TABELA of every row of every query is added into one total.
    const auto soma = [&total](const QString &sql) {
        dao::Recordset rs = sessao().banco().openRecordset(sql);
        for (; !rs.eof(); rs.moveNext())
            total += TextoParaMoeda(rs.text(QStringLiteral("NRO_REG_TABELA")));
    };
    try {
        dao::Database &banco = sessao().banco();
        // Without the suite's summary view the counts of this program's own tables decide.
        if (banco.hasTable(QStringLiteral("VIEWCRIEMPR"))) {
            try {
                soma(empresas::LeituraResumoAssociados(t, codigo));
            } catch (const dao::DaoError &e) {
                // Only these two error numbers from the summary view are ignored; any other goes
                // to the outer handler, which shows it and reports no associated data.
                if (e.numero() != dao::ErrOdbcCallFailed && e.numero() != dao::ErrDeleteFailed)
                    throw;
            }
        }
        soma(empresas::LeituraAssociadosFinanceiro(t, codigo));
        soma(empresas::LeituraAssociadosLogistica(t, codigo));
    } catch (const std::exception &e) {
        MostraErro(e);
        return false;
    }
    // A zero total means nothing is associated, and no question is asked.
    if (total.ehZero())
        return false;
    m_textoDadosAssociados = empresas::TextoDadosAssociados;
    return true;
}

// --- the change history and the alternative addresses ---------------------------------------------

void frmTabZQDtc::MostraHistorico()
{
    telas().TituloConsulta = QStringLiteral("Log de Alterações no Cadastro da Empresa");
    // The history dialog reads both its title and its query from the shared telas() state, so both
    // are set before it is built.
    telas().SQLConsulta = empresas::LeituraHistorico(ui.txtTipoEmpresa->currentText(), ui.txtCódigoEmpresa->text());
    frmGridLogSUP historico(window());
    // Modal: returns once the history closes.
    historico.exec();
}

void frmTabZQDtc::AbreOutrosEnderecos()
{
    Ampulheta ampulheta;
    // The addresses window is created with this window as its parent and opened as its child.
    abreFilha(new frmTabZQEnd(this), Devolucao::Simples);
}

void frmTabZQDtc::enderecosFechados()
{
    // Enables this window and its maintenance buttons again.
    setEnabled(true);
    for (QPushButton *b : {ui.cmdFim, ui.cmdExcluir, ui.cmdAlterar, ui.cmdOutrosEndereços, ui.cmdLimpar})
        b->setEnabled(true);
}

}   // namespace zq
