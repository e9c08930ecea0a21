-- Services: picking batches of one depositor's open orders in one unit. Numbers are counted
-- per company, unit and depositor; the state follows the dates.
CREATE TABLE ATENDIMENTO (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  ATENDIMENTO        CHAR(10)  NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)   NOT NULL,
  DEPOSITANTE        CHAR(5)   NOT NULL,
  MATR_EMISSAO       CHAR(15),
  DATA_EMISSAO       TIMESTAMP,
  MATR_IMPRESSAO     CHAR(15),
  DATA_IMPRESSAO     TIMESTAMP,
  MATR_CONFIRMACAO   CHAR(15),
  DATA_CONFIRMACAO   TIMESTAMP,
  MATR_ENCERRAMENTO  CHAR(15),
  DATA_ENCERRAMENTO  TIMESTAMP,
  PRIMARY KEY (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE)
);
-- A depositor's services, the open ones first: the quantities committed to the depositor's open
-- services (verification, confirmation) and the depositor's next service number.
CREATE INDEX ATENDIMENTO_DEPOSITANTE ON ATENDIMENTO (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, DATA_ENCERRAMENTO);
-- The company's services still open (few among the closed ones of the years) and those closed in
-- a period, whatever the unit and depositor.
CREATE INDEX ATENDIMENTO_ENCERRAMENTO ON ATENDIMENTO (EMPRESA, DATA_ENCERRAMENTO, UNIDADE);
-- The company's services issued in a period.
CREATE INDEX ATENDIMENTO_EMISSAO ON ATENDIMENTO (EMPRESA, DATA_EMISSAO);

-- Orders of a service. An order is in at most one service: the adds insert a row only for an
-- open order that has none, and the order window finds an order's service by the order key
-- alone (the index below). TRANSF_EXPEDICAO 'S': the confirmation moves the order's material
-- into the shipping area; 'N': it does not.
CREATE TABLE ATENDIMENTODET (
  EMPRESA             CHAR(2)   NOT NULL,
  UNIDADE             CHAR(8)   NOT NULL,
  ATENDIMENTO         CHAR(10)  NOT NULL,
  TIPO_DEPOSITANTE    CHAR(1)   NOT NULL,
  DEPOSITANTE         CHAR(5)   NOT NULL,
  NUMERO_OE           CHAR(10)  NOT NULL,
  MATR_ASSOCIACAO_AT  CHAR(15),
  DATA_ASSOCIACAO_AT  TIMESTAMP,
  TRANSF_EXPEDICAO    CHAR(1),
  PRIMARY KEY (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE)
);
CREATE INDEX ATENDIMENTODET_OE ON ATENDIMENTODET (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE);

-- Stock plan of a service: one row per item to be moved into the shipping area. MENSAGEM holds
-- 80 blanks or a shortage text.
CREATE TABLE VERATENDIMENTO (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  ATENDIMENTO        CHAR(10)  NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)   NOT NULL,
  DEPOSITANTE        CHAR(5)   NOT NULL,
  COD_ITEM           CHAR(16)  NOT NULL,
  QUANTIDADE         NUMERIC(18,3),
  VOLUMES            NUMERIC(18,3),
  MATR_VER           CHAR(15),
  DATA_VER           TIMESTAMP,
  MENSAGEM           CHAR(80),
  PRIMARY KEY (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, COD_ITEM)
);
-- The item register's delete guard counts an item's rows here: by the item, within its company
-- and unit; led by the item, so that no read by company and unit alone is drawn to it.
CREATE INDEX VERATENDIMENTO_ITEM ON VERATENDIMENTO (COD_ITEM, EMPRESA, UNIDADE);

-- Origin rows of a planned item: one per storage location and lot taken, in the order of
-- allocation. LOCALEXP is blank after a verification and the shipping location after a
-- confirmation.
CREATE TABLE VERATENDIMENTODET (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  ATENDIMENTO        CHAR(10)  NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)   NOT NULL,
  DEPOSITANTE        CHAR(5)   NOT NULL,
  COD_ITEM           CHAR(16)  NOT NULL,
  LOCALORIGEM        CHAR(10)  NOT NULL,
  LOCALEXP           CHAR(10),
  LOTE               CHAR(15)  NOT NULL,
  QTD_LOCAL_LOTE     NUMERIC(18,3),
  PRIMARY KEY (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, COD_ITEM, LOCALORIGEM, LOTE)
);
-- The item register's delete guard counts an item's rows here: by the item, within its company
-- and unit; led by the item, so that no read by company and unit alone is drawn to it.
CREATE INDEX VERATENDIMENTODET_ITEM ON VERATENDIMENTODET (COD_ITEM, EMPRESA, UNIDADE);
