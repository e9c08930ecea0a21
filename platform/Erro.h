#pragma once
// A run-time error as the program reports it: a number, a description and a source.
// Database errors (dao::DaoError) are run-time errors with DAO's numbers; a few others carry
// the numbers the program's handlers test for (13 type mismatch, 7 out of room, 52-76 files).

#include <QByteArray>
#include <QString>
#include <exception>

namespace zq {

enum NumeroErro : int {
    ErroArgumentoInvalido = 5,   // a value no procedure may take (a NUL inside an SQL literal)
    ErroSemMemoria = 7,          // a grid ran out of room while filling
    ErroDivisaoPorZero = 11,
    ErroTipoIncompativel = 13,   // a text that is not a number or a date
    ErroIndiceInvalido = 381,    // a grid row or column outside the grid
    ErroControleInexistente = 730,   // a window without the control a procedure looks for
    ErroEstouro = 6,             // a value wider than its column
    ErroImpressaoCancelada = 32755,
};

class ErroExecucao : public std::exception
{
public:
    ErroExecucao(int numero, QString descricao, QString origem = QStringLiteral("ZQ"))
        : m_numero(numero), m_descricao(std::move(descricao)), m_origem(std::move(origem))
    {
        m_what = QStringLiteral("%1 %2").arg(m_numero).arg(m_descricao).toUtf8();
    }

    int numero() const { return m_numero; }
    const QString &descricao() const { return m_descricao; }
    const QString &origem() const { return m_origem; }
    const char *what() const noexcept override { return m_what.constData(); }

    // What was being done when the error met it (a look-up names what it read), for the error
    // box of the handler that reports it when that handler names nothing itself.
    const QString &contexto() const { return m_contexto; }
    void defineContexto(const QString &contexto) { m_contexto = contexto; }

private:
    int m_numero;
    QString m_descricao;
    QString m_origem;
    QString m_contexto;
    QByteArray m_what;
};

}   // namespace zq
