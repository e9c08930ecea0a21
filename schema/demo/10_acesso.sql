-- The demo company and its unit (the unit of the clock row), the demo users, their company
-- access, grants and screen parameter, and one stale item lock left by a run that broke off.
INSERT INTO EMPRESA (CODIGO, NOME, NOMEABREV, TIPOEMPRESA, CODIGOEMPRESA, CEP)
VALUES ('01', 'ARMAZENS GERAIS DEMONSTRACAO LTDA', 'ARMAZEM DEMO', 'O', '00001', '01310100');

INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME, NOMEABREV, CEP)
VALUES ('01', '01      ', 'MATRIZ SAO PAULO', 'MATRIZ', '01310100');

-- DEMO sees every function; RESTRITO only the queries it was granted. The partner rights
-- (AMATR_EMPRESA_C, F for depositors, R, T, O) are '1' where granted: RESTRITO keeps clients
-- and carriers only.
-- Passwords DEMO1234 and REST1234, scrambled under the default key; renewed on the day the demo
-- database is made, so that they stay valid for three months.
INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_SENHA, AMATR_RENOVA, AMATR_STS_ATIVA,
                      AMATR_EMPRESA_C, AMATR_EMPRESA_F, AMATR_EMPRESA_R, AMATR_EMPRESA_T, AMATR_EMPRESA_O)
VALUES ('DEMO           ', 'USUARIO DE DEMONSTRACAO', 'TS485MMF', REPLACE(CAST(CURRENT_DATE AS VARCHAR(10)), '-', ''), 'S', '1', '1', '1', '1', '1');
INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_SENHA, AMATR_RENOVA, AMATR_STS_ATIVA,
                      AMATR_EMPRESA_C, AMATR_EMPRESA_F, AMATR_EMPRESA_R, AMATR_EMPRESA_T, AMATR_EMPRESA_O)
VALUES ('RESTRITO       ', 'USUARIO COM ACESSO RESTRITO', '8S0C5MMF', REPLACE(CAST(CURRENT_DATE AS VARCHAR(10)), '-', ''), 'S', '1', '0', '0', '1', '0');

INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA, DATAATUAL, MATRATUAL)
VALUES ('01', 'DEMO           ', '2024-01-02 08:00:00', 'DEMO           ');
INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA, DATAATUAL, MATRATUAL)
VALUES ('01', 'RESTRITO       ', '2024-01-02 08:00:00', 'DEMO           ');

INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO, DESCRICAO, DATAATUAL, MATRATUAL)
VALUES ('01', 'RESTRITO       ', '3       ', 'Consultas', '2024-01-02 08:00:00', 'DEMO           ');
INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO, DESCRICAO, DATAATUAL, MATRATUAL)
VALUES ('01', 'RESTRITO       ', '34      ', 'Estoque por Depositante', '2024-01-02 08:00:00', 'DEMO           ');

INSERT INTO PARAMZQAMB (USUARIO, AMBTELAS) VALUES ('DEMO           ', 'S');

INSERT INTO GRLALOCK (ALOCK_ARQUIVO, ALOCK_CHAVE_ARQ, ALOCK_MATRICULA, ALOCK_PROGRAMA)
VALUES ('ENGAITCD', 'TRAVA-DEMO-ANTIGA                                                               ',
        'DEMO           ', 'ZYMZQTL                                 ');

-- A second station: RESTRITO connected from another address, so that the active-connection
-- query lists more than the running station.
INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual)
VALUES ('RESTRITO       ', 'ZYM/ZQ         ', '192.168.10.42  ', '2024-01-02 09:15:00');
