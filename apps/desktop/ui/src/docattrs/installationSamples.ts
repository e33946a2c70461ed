// Sample values of the built-in attribute list that each installation chooses:
// the organisation's name and the numbering of its documents and agreements.
export const INSTALLATION_ORGANISATION = 'Tarnvale 示例制造有限公司'
export const SAMPLE_DOCUMENT_NUMBER = 'GY-2025-0001'
export const SAMPLE_AGREEMENT_NUMBER = 'XY-2025-017'
/** Change-order numbers: prefix, year and month, sequence number. */
export const SAMPLE_CHANGE_ORDERS = ['GG-202503-001', 'GG-202506-002', 'GG-202509-003']
