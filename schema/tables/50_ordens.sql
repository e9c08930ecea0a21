-- Shipping orders: the lines of each order (one per invoice line) and the volumes they are
-- packed in. An order is keyed by company, unit, depositor type ('D'), depositor and order
-- number.

-- Order lines, written by the order import.
CREATE TABLE ORDEMEXPNF (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)   NOT NULL,
  DEPOSITANTE        CHAR(5)   NOT NULL,
  NUMERO_OE          CHAR(10)  NOT NULL,
  LINHA_OE           CHAR(2)   NOT NULL,
  LINHA_NFF          CHAR(2),
  COD_ITEM           CHAR(16),
  PESO_LIQ_ITEM      NUMERIC(18,3),
  QUANTIDADE_OE      NUMERIC(18,3),
  VALOR_LINHA_NFF    NUMERIC(13,2),
  NUMERO_PEDIDO      CHAR(10),
  LINHA_PEDIDO       CHAR(2),
  ENTREGA_PEDIDO     CHAR(3),
  APLICACAO          CHAR(15),
  PRIMARY KEY (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, LINHA_OE)
);

-- Volumes: one item of one order per volume, numbered per order from "00001".
CREATE TABLE ORDEMEXPVOL (
  EMPRESA            CHAR(2)   NOT NULL,
  UNIDADE            CHAR(8)   NOT NULL,
  TIPO_DEPOSITANTE   CHAR(1)   NOT NULL,
  DEPOSITANTE        CHAR(5)   NOT NULL,
  NUMERO_OE          CHAR(10)  NOT NULL,
  NUMERO_VOLUME      CHAR(5)   NOT NULL,
  COD_ITEM           CHAR(16),
  PESO_BRT_ITEM      NUMERIC(18,3),
  QTD_VOLUME_OE      NUMERIC(18,3),
  MATR_EMISSAO_VOL   CHAR(15),
  DATA_EMISSAO_VOL   TIMESTAMP,
  PRIMARY KEY (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, NUMERO_VOLUME)
);
